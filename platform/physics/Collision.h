#pragma once

#include "platform/engine/Math.h"

#include <vector>

namespace Platform {

class Collider;
class GameObject;
class Rigidbody;

struct ContactPoint {
    Vector3 point{0, 0, 0};
    // From the other collider towards this one.
    Vector3 normal{0, 1, 0};
};

// What OnCollisionEnter/Exit tell a component about the other side of a contact.
class Collision {
public:
    Collider* collider = nullptr;   // the other collider
    Rigidbody* rigidbody = nullptr; // the other collider's body, if any
    Vector3 relativeVelocity{0, 0, 0};
    std::vector<ContactPoint> contacts;

    GameObject& gameObject() const;
};

} // namespace Platform
