/*
 * Turns changes on a collider into rebuild requests for its object, which the physics world
 * carries out at its next sync. A request covers that one object and not its children.
 */
#include "platform/physics/Collider.h"

#include "platform/engine/GameObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace Platform {

Collider::~Collider() {
    // Find rather than Get, because a collider destroyed at shutdown must not bring a new world
    // into being.
    if (auto* world = PhysicsWorld::Find()) {
        world->Forget(*this);
    }
}

void Collider::SetIsTrigger(bool trigger) {
    if (_isTrigger != trigger) {
        _isTrigger = trigger;
        ShapeChanged();
    }
}

void Collider::SetCenter(const Vector3& center) {
    _center = center;
    ShapeChanged();
}

Rigidbody* Collider::attachedRigidbody() const {
    for (GameObject* object = &gameObject(); object != nullptr; object = object->parent()) {
        if (auto* body = object->GetComponent<Rigidbody>()) {
            return body;
        }
    }
    return nullptr;
}

void Collider::OnEnable() {
    PhysicsWorld::Get().Rebuild(gameObject(), false);
}

void Collider::OnDisable() {
    if (auto* world = PhysicsWorld::Find()) {
        world->Rebuild(gameObject(), false);
    }
}

void Collider::ShapeChanged() {
    // A disabled collider has nothing to rebuild; OnEnable asks for it later.
    if (auto* world = PhysicsWorld::Find(); world != nullptr && isActiveAndEnabled()) {
        world->Rebuild(gameObject(), false);
    }
}

} // namespace Platform
