#pragma once

#include "platform/engine/Math.h"

namespace Gameplay::Fly {

class PlanesManager;

// The line from the chase camera to the plane group, shared by the camera's fader and by the tools that
// judge the camera.
namespace SightLine {

// The mean position of the flying planes (alive and not taken off at the finish), and how many there are.
struct Group {
    Platform::Vector3 centre{0, 0, 0};
    int flying = 0;
};
Group FlyingPlanes(const PlanesManager& planes);

// Whether the segment from `from` to `to` passes through the box.
bool SegmentHitsBox(const Platform::Vector3& from, const Platform::Vector3& to, const Platform::Vector3& low,
                    const Platform::Vector3& high);
// The same for a box given in a mesh's own frame, placed in the world by a matrix (turned and scaled with
// the mesh, as the mesh is drawn).
bool SegmentHitsPlacedBox(const Platform::Vector3& from, const Platform::Vector3& to,
                          const Platform::Vector3& low, const Platform::Vector3& high,
                          const Platform::Matrix4& placement);

// The distance from a point to the segment.
float DistanceToSegment(const Platform::Vector3& point, const Platform::Vector3& from,
                        const Platform::Vector3& to);
// Whether the segment comes within `slack` of the sphere around a placed box: false means it surely misses
// the box, and the box grown by `slack`.
bool NearPlacedBox(const Platform::Vector3& from, const Platform::Vector3& to, const Platform::Vector3& low,
                   const Platform::Vector3& high, const Platform::Matrix4& placement, float slack);

} // namespace SightLine

} // namespace Gameplay::Fly
