/*
 * Forwards static physics calls to the current engine's world, which is created by the first call
 * that needs it.
 */
#include "platform/physics/Physics.h"

#include "platform/engine/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"

namespace Platform {

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      bool queryTriggers) {
    return PhysicsWorld::Get().Raycast(origin, direction, maxDistance, queryTriggers, &hit);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                      bool queryTriggers) {
    // The null tells the world that the caller wants only yes or no, so no hit details are filled
    // in.
    return PhysicsWorld::Get().Raycast(origin, direction, maxDistance, queryTriggers, nullptr);
}

Vector3 Physics::gravity() {
    return PhysicsWorld::Get().gravity();
}

void Physics::SetGravity(const Vector3& gravity) {
    PhysicsWorld::Get().SetGravity(gravity);
}

GameObject& Collision::gameObject() const {
    // The collider must be set, as the pointer isn't checked.
    return collider->gameObject();
}

} // namespace Platform
