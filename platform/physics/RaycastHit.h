/*
 * What a raycast reports back; the collider and body are plain pointers it doesn't own.
 */
#pragma once

#include "platform/engine/Math.h"

namespace Platform {

class Collider;
class Rigidbody;

struct RaycastHit {
    Vector3 point{0, 0, 0};
    Vector3 normal{0, 0, 0};
    float distance = 0;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
};

} // namespace Platform
