/*
 * Makes physics colliders reachable by the pointer by casting a ray from the main camera through
 * the screen point. Install adds an engine system that owns the raycaster and registers it with
 * the event system. From then on the event system calls Raycast to find what lies under a point,
 * and ScreenPointOf to find where an object can be pressed.
 */
#include "platform/input/ColliderRaycaster.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/input/EventSystem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"

namespace Platform {
namespace {

// Owned by the engine as a system, so that it lives exactly as long as the event system using it.
class ColliderRaycasterHolder final : public EngineSystem {
public:
    ColliderRaycaster raycaster;
    ColliderRaycasterHolder() { EventSystem::Get().AddRaycaster(raycaster); }
};

} // namespace

void ColliderRaycaster::Install() {
    auto& engine = Engine::Current();
    // The holder's presence marks the raycaster as installed, so repeated calls add nothing.
    if (engine.GetSystem<ColliderRaycasterHolder>() == nullptr) {
        engine.AddSystem<ColliderRaycasterHolder>();
    }
}

void ColliderRaycaster::Raycast(const Vector2& screenPosition, std::vector<PointerHit>& hits) {
    Camera* camera = Camera::Main();
    if (camera == nullptr) {
        return;
    }
    Vector3 origin, direction;
    camera->ScreenPointToRay(screenPosition, origin, direction);
    RaycastHit hit;
    if (Physics::Raycast(origin, direction, hit, camera->farClipPlane(), true) && hit.collider != nullptr) {
        // Priority and order are constant here, so world hits rank among themselves by distance
        // alone.
        hits.push_back({&hit.collider->gameObject(), Priority, 0, hit.distance});
    }
}

std::optional<Vector2> ColliderRaycaster::ScreenPointOf(const GameObject& object) {
    Camera* camera = Camera::Main();
    auto* collider = object.GetComponent<Collider>();
    if (camera == nullptr || collider == nullptr || !collider->isActiveAndEnabled()) {
        return std::nullopt;
    }
    Vector3 screen = camera->WorldToScreenPoint(object.transform().TransformPoint(collider->center()));
    // A depth of zero or less puts the point level with the camera or behind it, where x and y
    // mark no visible spot.
    if (screen.z <= 0) {
        return std::nullopt;
    }
    return Vector2(screen.x, screen.y);
}

} // namespace Platform
