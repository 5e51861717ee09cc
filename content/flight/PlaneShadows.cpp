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

namespace {

// The turn about the vertical that brings the forward axis over `nose` laid flat: only the heading turns a
// shadow, while banking and pitch leave it flat on the ground (a roll does not move the nose). The half
// way between forward and the flat nose gives it without an angle.
Quaternion Heading(const Vector3& nose) {
    float length = std::sqrt(nose.x * nose.x + nose.z * nose.z);
    if (length < 1e-6f) {
        return Quaternion(1, 0, 0, 0);
    }
    float x = nose.x / length;
    float z = nose.z / length;
    if (z < -0.99999f) {
        return Quaternion(0, 0, 1, 0); // straight back: half a turn
    }
    return glm::normalize(Quaternion(1 + z, 0, x, 0));
}

} // namespace

void PlaneShadows::Awake() {
    _material = std::make_shared<Material>();
    _material->SetColor({0.02f, 0.05f, 0.12f, 0.32f});
}

void PlaneShadows::LateUpdate() {
    if (!planesManager || !mesh) {
        return;
    }
    // How far ahead of the plane, along the flight, its shadow falls from a height.
    const float perHeight = 1.0f / std::tan(sunElevation * Math::Deg2Rad);
    auto ahead = [&](float y) { return std::max(0.0f, y - height) * perHeight; };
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
        // Under the plane as it is drawn this frame, not a step ahead of it.
        Vector3 position = from.drawnPosition();
        Vector3 scale = from.localScale() * (size / 1.2f);
        Transform& to = shadow->transform();
        Vector3 flat{scale.x, 0.02f, scale.z};
        if (to.localScale() != flat) {
            to.SetLocalScale(flat);
        }
        to.SetPositionAndRotation({position.x + ahead(position.y), height, position.z},
                                  Heading(from.drawnForward()));
        if (!shadow->gameObject().activeSelf()) {
            shadow->gameObject().SetActive(true);
        }
    }
    for (size_t i = used; i < _shadows.size(); ++i) {
        if (MeshRenderer* shadow = _shadows[i].Get()) {
            shadow->gameObject().SetActive(false);
        }
    }
}

} // namespace Content::Flight
