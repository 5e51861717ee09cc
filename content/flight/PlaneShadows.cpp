#include "content/flight/PlaneShadows.h"

#include "gameplay/flight/PlaneController.h"
#include "gameplay/flight/PlanesManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>

namespace Content::Flight {
using namespace Platform;

void PlaneShadows::Awake() {
    _material = std::make_shared<Material>();
    _material->SetColor({0.02f, 0.05f, 0.12f, 0.32f});
}

void PlaneShadows::LateUpdate() {
    if (!planesManager || !mesh) {
        return;
    }
    size_t used = 0;
    for (const auto& handle : planesManager->planeInstances()) {
        const Gameplay::Fly::PlaneController* plane = handle.Get();
        if (plane == nullptr || !plane->gameObject().activeInHierarchy()) {
            continue;
        }
        if (used == _shadows.size()) {
            auto* object = GameObject::Create("PlaneShadow", transform());
            auto* renderer = object->AddComponent<MeshRenderer>();
            renderer->mesh = mesh;
            renderer->sharedMaterial = _material;
            _shadows.emplace_back(renderer);
        }
        MeshRenderer* shadow = _shadows[used++].Get();
        if (shadow == nullptr) {
            continue;
        }
        const Transform& from = plane->transform();
        Vector3 position = from.position();
        Vector3 scale = from.localScale() * (size / 1.2f);
        Transform& to = shadow->transform();
        float ahead = std::max(0.0f, position.y - height) / std::tan(sunElevation * Math::Deg2Rad);
        to.SetPosition({position.x + ahead, height, position.z});
        // Only the heading turns the shadow; banking and pitch leave it flat on the ground.
        to.SetEulerAngles({0, from.eulerAngles().y, 0});
        to.SetLocalScale({scale.x, 0.02f, scale.z});
        shadow->gameObject().SetActive(true);
    }
    for (size_t i = used; i < _shadows.size(); ++i) {
        if (MeshRenderer* shadow = _shadows[i].Get()) {
            shadow->gameObject().SetActive(false);
        }
    }
}

} // namespace Content::Flight
