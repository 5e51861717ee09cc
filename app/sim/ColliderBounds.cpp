/*
 * Turns a collider into a world-space box by testing for its concrete shape. Box corners and
 * capsule ends pass through the object's transform and are merged point by point, while a sphere
 * needs just its centre and scaled radius. The result is a snapshot, so a moving collider must be
 * measured again.
 */
#include "app/sim/ColliderBounds.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

namespace App::Sim {
using namespace Platform;

namespace {

// The first point replaces the default zeros; merging with them would stretch the box to the world
// origin.
void Include(ColliderBounds& bounds, const Vector3& point, bool& first) {
    if (first) {
        bounds.min = bounds.max = point;
        first = false;
        return;
    }
    bounds.min = glm::min(bounds.min, point);
    bounds.max = glm::max(bounds.max, point);
}

float LargestScale(const Transform& transform) {
    // Absolute values keep a mirrored axis from giving a negative radius: a scale of (1, -3, 2)
    // yields 3.
    Vector3 scale = glm::abs(transform.lossyScale());
    return std::max({scale.x, scale.y, scale.z});
}

} // namespace

ColliderBounds ColliderBounds::Of(const Collider& collider) {
    const Transform& transform = collider.gameObject().transform();
    ColliderBounds bounds;
    bool first = true;
    if (const auto* box = dynamic_cast<const BoxCollider*>(&collider)) {
        Vector3 half = box->size() * 0.5f;
        // The three bits pick the signs: corner 5 is +x, -y, +z.
        for (int corner = 0; corner < 8; ++corner) {
            Vector3 local =
                box->center() + Vector3((corner & 1) ? half.x : -half.x, (corner & 2) ? half.y : -half.y,
                                        (corner & 4) ? half.z : -half.z);
            Include(bounds, transform.TransformPoint(local), first);
        }
        return bounds;
    }
    if (const auto* sphere = dynamic_cast<const SphereCollider*>(&collider)) {
        Vector3 centre = transform.TransformPoint(sphere->center());
        Vector3 radius(sphere->radius() * LargestScale(transform));
        return {centre - radius, centre + radius};
    }
    if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(&collider)) {
        Vector3 axis(0);
        // Distance from the centre to either cap's centre: height 2 and radius 0.5 give 0.5. A
        // capsule shorter than its diameter gives 0, a sphere.
        axis[capsule->direction()] = std::max(capsule->height() * 0.5f - capsule->radius(), 0.0f);
        Vector3 radius(capsule->radius() * LargestScale(transform));
        for (float end : {-1.0f, 1.0f}) {
            Vector3 point = transform.TransformPoint(capsule->center() + axis * end);
            Include(bounds, point - radius, first);
            Include(bounds, point + radius, first);
        }
        return bounds;
    }
    Vector3 half = glm::abs(transform.lossyScale()) * 0.5f;
    return {transform.position() - half, transform.position() + half};
}

} // namespace App::Sim
