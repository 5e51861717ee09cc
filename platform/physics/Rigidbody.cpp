/*
 * Stores a body's settings in the component and tells the physics world about changes. Enabling,
 * disabling, mass and the kinematic switch go through Rebuild, while gravity, drag and frozen
 * rotation go through ApplySettings. Velocities are read from the world whenever there is one, and
 * forces are handed straight to it.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/physics/PhysicsWorld.h"

namespace Platform {

Rigidbody::~Rigidbody() {
    // Find may give null, so a body can be destroyed when there is no world.
    if (auto* world = PhysicsWorld::Find()) {
        world->Forget(*this);
    }
}

void Rigidbody::OnEnable() {
    // Descendants are included because colliders on child objects belong to this body.
    PhysicsWorld::Get().Rebuild(gameObject(), true);
}

void Rigidbody::OnDisable() {
    if (auto* world = PhysicsWorld::Find()) {
        world->Rebuild(gameObject(), true);
    }
}

void Rigidbody::SetMass(float mass) {
    _mass = mass;
    // A disabled body only stores the value, as OnEnable calls Rebuild anyway.
    if (auto* world = PhysicsWorld::Find(); world != nullptr && isActiveAndEnabled()) {
        world->Rebuild(gameObject(), false);
    }
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    if (_isKinematic == kinematic) {
        return;
    }
    _isKinematic = kinematic;
    if (auto* world = PhysicsWorld::Find(); world != nullptr && isActiveAndEnabled()) {
        // Keep the motion across the switch.
        _pendingVelocity = kinematic ? Vector3(0) : world->Velocity(*this, false);
        // Both are stored before Rebuild, because the world applies the pending velocities when it
        // creates a body.
        _pendingAngularVelocity = kinematic ? Vector3(0) : world->Velocity(*this, true);
        world->Rebuild(gameObject(), false);
    }
}

void Rigidbody::SetUseGravity(bool gravity) {
    _useGravity = gravity;
    if (auto* world = PhysicsWorld::Find()) {
        world->ApplySettings(*this);
    }
}

void Rigidbody::SetDrag(float drag) {
    _drag = drag;
    if (auto* world = PhysicsWorld::Find()) {
        world->ApplySettings(*this);
    }
}

void Rigidbody::SetAngularDrag(float drag) {
    _angularDrag = drag;
    if (auto* world = PhysicsWorld::Find()) {
        world->ApplySettings(*this);
    }
}

void Rigidbody::SetFreezeRotation(bool freeze) {
    _freezeRotation = freeze;
    if (auto* world = PhysicsWorld::Find()) {
        world->ApplySettings(*this);
    }
}

Vector3 Rigidbody::velocity() const {
    auto* world = PhysicsWorld::Find();
    return world ? world->Velocity(*this, false) : _pendingVelocity;
}

void Rigidbody::SetVelocity(const Vector3& velocity) {
    PhysicsWorld::Get().SetVelocity(*this, velocity, false);
}

Vector3 Rigidbody::angularVelocity() const {
    auto* world = PhysicsWorld::Find();
    return world ? world->Velocity(*this, true) : _pendingAngularVelocity;
}

void Rigidbody::SetAngularVelocity(const Vector3& velocity) {
    PhysicsWorld::Get().SetVelocity(*this, velocity, true);
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    // The world takes the mode as an int; the last flag tells force from torque.
    PhysicsWorld::Get().AddForce(*this, force, int(mode), false);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    PhysicsWorld::Get().AddForce(*this, torque, int(mode), true);
}

} // namespace Platform
