/*
 * Finds the flying group's centre and tests a segment against boxes. The exact placed-box test
 * carries the segment into the mesh's frame, while the near test stays in world space and uses a
 * bounding sphere, which is cheaper but may accept a segment that misses the box.
 */
#include "gameplay/flight/SightLine.h"

#include "gameplay/flight/PlaneController.h"
#include "gameplay/flight/PlanesManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

#include <algorithm>
#include <cmath>

namespace Gameplay::Fly::SightLine {
using namespace Platform;

Group FlyingPlanes(const PlanesManager& planes) {
    Group group;
    for (const auto& plane : planes.planeInstances()) {
        if (!plane || !plane->gameObject().activeInHierarchy()) {
            continue; // gone, or taken off at the finish
        }
        group.centre += plane->transform().position();
        ++group.flying;
    }
    // With no plane flying the centre stays at the origin, so check the count before using it.
    if (group.flying > 0) {
        group.centre /= float(group.flying);
    }
    return group;
}

bool SegmentHitsBox(const Vector3& from, const Vector3& to, const Vector3& low, const Vector3& high) {
    // The part of the segment inside the axes tested so far, as fractions: from x = 0 to 10, a box
    // spanning 2 to 4 leaves 0.2 to 0.4. If y then gives 0.5 to 0.7, enter 0.5 exceeds leave 0.4:
    // a miss.
    float enter = 0;
    float leave = 1;
    Vector3 along = to - from;
    for (int axis = 0; axis < 3; ++axis) {
        if (std::abs(along[axis]) < 1e-6f) {
            if (from[axis] < low[axis] || from[axis] > high[axis]) {
                return false;
            }
            continue;
        }
        float a = (low[axis] - from[axis]) / along[axis];
        float b = (high[axis] - from[axis]) / along[axis];
        enter = std::max(enter, std::min(a, b));
        leave = std::min(leave, std::max(a, b));
        if (enter > leave) {
            return false;
        }
    }
    return true;
}

bool SegmentHitsPlacedBox(const Vector3& from, const Vector3& to, const Vector3& low, const Vector3& high,
                          const Matrix4& placement) {
    // The placement is affine, so the segment stays a segment in the mesh's own frame.
    const Matrix4 toLocal = glm::inverse(placement);
    return SegmentHitsBox(Vector3(toLocal * Vector4(from, 1)), Vector3(toLocal * Vector4(to, 1)), low, high);
}

float DistanceToSegment(const Vector3& point, const Vector3& from, const Vector3& to) {
    const Vector3 along = to - from;
    // Squared length, so the division gives a fraction along the segment; a zero-length one falls
    // back to its start point.
    const float length = glm::dot(along, along);
    const float t = length > 0 ? std::clamp(glm::dot(point - from, along) / length, 0.0f, 1.0f) : 0.0f;
    return glm::length(point - (from + along * t));
}

bool NearPlacedBox(const Vector3& from, const Vector3& to, const Vector3& low, const Vector3& high,
                   const Matrix4& placement, float slack) {
    // The largest axis scale keeps the sphere around an unevenly stretched box.
    const float scale = std::max({glm::length(Vector3(placement[0])), glm::length(Vector3(placement[1])),
                                  glm::length(Vector3(placement[2]))});
    const Vector3 middle = Vector3(placement * Vector4((low + high) / 2.0f, 1));
    return DistanceToSegment(middle, from, to) <= glm::length(high - low) / 2 * scale + slack;
}

} // namespace Gameplay::Fly::SightLine
