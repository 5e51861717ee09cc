#pragma once

#include "platform/engine/Math.h"

namespace Platform {
class Collider;
}

namespace App::Sim {

// The world-space box around a collider's shape (box, sphere or capsule; anything else counts as a unit
// cube around its object). Enough for a player's judgement of what is in the way, not for physics.
struct ColliderBounds {
    Platform::Vector3 min{0, 0, 0};
    Platform::Vector3 max{0, 0, 0};

    static ColliderBounds Of(const Platform::Collider& collider);
};

} // namespace App::Sim
