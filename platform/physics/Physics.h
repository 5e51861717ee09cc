#pragma once

#include "platform/engine/Math.h"
#include "platform/physics/RaycastHit.h"

#include <limits>

namespace Platform {

// Queries on the current engine's physics world.
class Physics {
public:
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    // The nearest collider along the ray, within maxDistance. Triggers are skipped unless asked for.
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = Infinity, bool queryTriggers = false);
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = Infinity,
                        bool queryTriggers = false);

    static Vector3 gravity();
    static void SetGravity(const Vector3& gravity);
};

} // namespace Platform
