#pragma once

#include "platform/render/Mesh.h"

#include <memory>

namespace Platform {

// The shape factory's meshes, one per shape and size, shared by every renderer that asks for the same:
// renderers of one mesh draw in one instanced call, so a level of many alike things stays cheap. The
// meshes live for the process; nobody may change one it got here. Main thread only.
class SharedMeshes {
public:
    static const std::shared_ptr<Mesh>& Box(const Vector3& size);
    static const std::shared_ptr<Mesh>& Sphere(float radius, int rings, int segments);
    static const std::shared_ptr<Mesh>& Cylinder(float radius, float height, int segments);
    static const std::shared_ptr<Mesh>& Balloon();
    static const std::shared_ptr<Mesh>& Drone();
    static const std::shared_ptr<Mesh>& Car();
};

} // namespace Platform
