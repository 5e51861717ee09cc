#pragma once

#include "platform/engine/Engine.h"
#include "platform/engine/Math.h"
#include "platform/physics/RaycastHit.h"

#include <memory>

namespace Platform {

class Collider;
class GameObject;
class Rigidbody;

// The rigid-body world of the current engine (Bullet behind it), stepped once per fixed step.
// Colliders and bodies join when enabled and leave when disabled or destroyed. Contact and trigger
// callbacks fire after the step for every pair in which at least one side has a Rigidbody, kinematic
// ones included, to the components of the objects on both sides.
class PhysicsWorld final : public EngineSystem {
public:
    static PhysicsWorld& Get();
    static PhysicsWorld* Find();

    PhysicsWorld();
    ~PhysicsWorld() override;

    Vector3 gravity() const;
    void SetGravity(const Vector3& gravity);

    // Brings the world up to date with every transform and component change.
    void SyncTransforms();
    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, bool queryTriggers,
                 RaycastHit* hit);

    void OnPhysicsStep(float fixedDeltaTime) override;

    // Called by the components.
    void Rebuild(GameObject& object, bool withDescendants);
    void Forget(const Collider& collider);
    void Forget(const Rigidbody& body);
    void ApplySettings(Rigidbody& body);
    Vector3 Velocity(const Rigidbody& body, bool angular) const;
    void SetVelocity(Rigidbody& body, const Vector3& velocity, bool angular);
    void AddForce(Rigidbody& body, const Vector3& force, int mode, bool torque);

    size_t bodyCount() const;
    size_t colliderCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

} // namespace Platform
