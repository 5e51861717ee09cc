#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace Platform {

enum class ForceMode {
    Force,          // continuous: mass-dependent, acts over one physics step
    Impulse,        // instant change of momentum
    Acceleration,   // continuous, mass-independent
    VelocityChange, // instant, mass-independent
};

// A body the physics world moves (dynamic) or that follows its transform and pushes others
// (kinematic). Its object's non-trigger colliders are its shape; colliders on child objects move with
// it and report as its own.
class Rigidbody final : public Component {
public:
    Rigidbody() { SetReceivesUpdates(false); }
    ~Rigidbody() override;

    float mass() const { return _mass; }
    void SetMass(float mass);
    bool isKinematic() const { return _isKinematic; }
    void SetIsKinematic(bool kinematic);
    bool useGravity() const { return _useGravity; }
    void SetUseGravity(bool gravity);
    float drag() const { return _drag; }
    void SetDrag(float drag);
    float angularDrag() const { return _angularDrag; }
    void SetAngularDrag(float drag);
    bool freezeRotation() const { return _freezeRotation; }
    void SetFreezeRotation(bool freeze);

    Vector3 velocity() const;
    void SetVelocity(const Vector3& velocity);
    Vector3 angularVelocity() const;
    void SetAngularVelocity(const Vector3& velocity);

    // Continuous modes act for the next physics step only; call again every step for a lasting push.
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    float _mass = 1;
    bool _isKinematic = false;
    bool _useGravity = true;
    float _drag = 0;
    float _angularDrag = 0.05f;
    bool _freezeRotation = false;
    // Set before the body exists; applied when the world creates it.
    Vector3 _pendingVelocity{0, 0, 0};
    Vector3 _pendingAngularVelocity{0, 0, 0};
};

} // namespace Platform
