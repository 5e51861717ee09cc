#pragma once

#include "platform/render/Mesh.h"

#include <memory>

namespace Platform {

// The game's shapes, built in code so that no modelling tool is needed. Each is centred on its origin
// unless said otherwise; "forward" is +z, "up" is +y.
class MeshFactory {
public:
    static std::shared_ptr<Mesh> Box(const Vector3& size = {1, 1, 1});
    static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int rings = 12, int segments = 16);
    // The upper half of a sphere of 2 * `rings` rings, open at the bottom: a mound standing on the
    // ground, which hides its open side.
    static std::shared_ptr<Mesh> Dome(float radius = 0.5f, int rings = 6, int segments = 16);
    // Along y, from -height/2 to +height/2.
    static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 1, int segments = 16);
    // Around y: `major` from the centre to the tube's middle, `minor` the tube's radius.
    static std::shared_ptr<Mesh> Torus(float major = 1, float minor = 0.2f, int segments = 24,
                                       int sides = 10);
    // A folded paper dart, nose at +z, about 1 unit long, wings flat.
    static std::shared_ptr<Mesh> PaperPlane();
    // A balloon with its knot at the origin and the body above it; its body's facets as Sphere's, its knot
    // with half as many sides as the body's segments (at least 4).
    static std::shared_ptr<Mesh> Balloon(int rings = 12, int segments = 16);
    // A quadcopter: body, four arms and rotors.
    static std::shared_ptr<Mesh> Drone();
    // A small toy car, wheels on y = 0, nose at +z.
    static std::shared_ptr<Mesh> Car();
};

} // namespace Platform
