/*
 * Builds simple shapes in code, with triangles clockwise seen from the front. The box and cylinder
 * are put together from separate flat faces, the sphere, dome and torus from grids of shared
 * vertices, and the paper plane from two-sided sheets. The balloon, drone and car append such
 * shapes to one mesh, each moved by a matrix from Place. Every builder ends in Finish, which sets
 * the closed flag and fills in missing colours.
 */
#include "platform/render/MeshFactory.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace Platform {
namespace {

constexpr float Pi = 3.14159265358979f;

// The corners run lower left, upper left, upper right, lower right in the texture. Both triangles
// share the a to c diagonal, and the four vertices belong to this face alone, so neighbouring
// faces keep a hard edge.
void Quad(Mesh& mesh, Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 normal) {
    auto base = uint32_t(mesh.vertices.size());
    for (const Vector3& v : {a, b, c, d}) {
        mesh.vertices.push_back(v);
        mesh.normals.push_back(normal);
    }
    mesh.uv.insert(mesh.uv.end(), {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    mesh.triangles.insert(mesh.triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// A flat triangle seen from its front only.
void Fan(Mesh& mesh, Vector3 a, Vector3 b, Vector3 c) {
    // The normal follows from the corner order, so the corners must run clockwise seen from the
    // front and not lie on one line.
    Vector3 normal = glm::normalize(glm::cross(b - a, c - a));
    auto base = uint32_t(mesh.vertices.size());
    for (const Vector3& v : {a, b, c}) {
        mesh.vertices.push_back(v);
        mesh.normals.push_back(normal);
    }
    mesh.uv.insert(mesh.uv.end(), {{0, 0}, {1, 0}, {0.5f, 1}});
    mesh.triangles.insert(mesh.triangles.end(), {base, base + 1, base + 2});
}

// A flat triangle seen from both sides.
void Sheet(Mesh& mesh, Vector3 a, Vector3 b, Vector3 c) {
    Vector3 normal = glm::normalize(glm::cross(b - a, c - a));
    for (int side = 0; side < 2; ++side) {
        // Each side needs its own three vertices because the normals are opposite; swapping the
        // last two indices reverses the winding for the back.
        auto base = uint32_t(mesh.vertices.size());
        Vector3 n = side == 0 ? normal : -normal;
        for (const Vector3& v : {a, b, c}) {
            mesh.vertices.push_back(v);
            mesh.normals.push_back(n);
        }
        mesh.uv.insert(mesh.uv.end(), {{0, 0}, {1, 0}, {0.5f, 1}});
        if (side == 0) {
            mesh.triangles.insert(mesh.triangles.end(), {base, base + 1, base + 2});
        } else {
            mesh.triangles.insert(mesh.triangles.end(), {base, base + 2, base + 1});
        }
    }
}

// Scale acts first, then rotation, then the move, so the other two do not affect `at`.
Matrix4 Place(const Vector3& at, const Vector3& scale = {1, 1, 1}, const Vector3& euler = {0, 0, 0}) {
    return glm::translate(Matrix4(1), at) * glm::mat4_cast(Math::Euler(euler)) *
           glm::scale(Matrix4(1), scale);
}

// Every shape here is closed, or built of sheets with both sides.
std::shared_ptr<Mesh> Finish(std::shared_ptr<Mesh> mesh) {
    mesh->closed = true;
    // Shapes put together with Append already have a colour per vertex and keep their tints; the
    // others turn white.
    if (mesh->colors.size() != mesh->vertices.size()) {
        mesh->SetColor(Color::White());
    }
    return mesh;
}

} // namespace

std::shared_ptr<Mesh> MeshFactory::Box(const Vector3& size) {
    auto mesh = std::make_shared<Mesh>("Box");
    // Half sizes centre the box on the origin; six faces of four vertices give 24 vertices and 12
    // triangles.
    Vector3 h = size * 0.5f;
    // Each face clockwise seen from outside.
    Quad(*mesh, {-h.x, -h.y, -h.z}, {-h.x, h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, -h.y, -h.z}, {0, 0, -1});
    Quad(*mesh, {h.x, -h.y, h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z}, {-h.x, -h.y, h.z}, {0, 0, 1});
    Quad(*mesh, {-h.x, -h.y, h.z}, {-h.x, h.y, h.z}, {-h.x, h.y, -h.z}, {-h.x, -h.y, -h.z}, {-1, 0, 0});
    Quad(*mesh, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, h.y, h.z}, {h.x, -h.y, h.z}, {1, 0, 0});
    Quad(*mesh, {-h.x, h.y, -h.z}, {-h.x, h.y, h.z}, {h.x, h.y, h.z}, {h.x, h.y, -h.z}, {0, 1, 0});
    Quad(*mesh, {-h.x, -h.y, h.z}, {-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, {0, -1, 0});
    return Finish(mesh);
}

namespace {

// Rings of a sphere from its top pole down to `bottom` (radians from the top: Pi for the whole sphere);
// where the last ring is the bottom pole, its triangles with two corners on it are left out.
std::shared_ptr<Mesh> SphereRings(const char* name, float radius, int rings, int segments, float bottom) {
    auto mesh = std::make_shared<Mesh>(name);
    // A dome stops at Pi / 2, where the last ring is a full circle, so its last band keeps both
    // triangles.
    const bool bottomPole = bottom >= Pi - 1e-6f;
    for (int r = 0; r <= rings; ++r) {
        float v = float(r) / float(rings);
        float phi = v * bottom;
        // One vertex more than there are segments: the last lies on the first but has u = 1, so
        // the texture does not run backwards across the seam.
        for (int s = 0; s <= segments; ++s) {
            float u = float(s) / float(segments);
            float theta = u * 2 * Pi;
            Vector3 n(std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta));
            mesh->vertices.push_back(n * radius);
            mesh->normals.push_back(n);
            mesh->uv.push_back({u, 1 - v});
        }
    }
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            auto a = uint32_t(r * (segments + 1) + s);
            // With 12 segments a ring has 13 vertices, so ring 1, segment 2 gives a = 15 and b =
            // 28, one ring further down.
            auto b = uint32_t(a + segments + 1);
            // At the poles one of the two is a point (its two corners on the pole): left out.
            if (r > 0) {
                mesh->triangles.insert(mesh->triangles.end(), {a, a + 1, b});
            }
            if (r + 1 < rings || !bottomPole) {
                mesh->triangles.insert(mesh->triangles.end(), {b, a + 1, b + 1});
            }
        }
    }
    return Finish(mesh);
}

} // namespace

std::shared_ptr<Mesh> MeshFactory::Sphere(float radius, int rings, int segments) {
    return SphereRings("Sphere", radius, std::max(rings, 3), std::max(segments, 3), Pi);
}

std::shared_ptr<Mesh> MeshFactory::Dome(float radius, int rings, int segments) {
    return SphereRings("Dome", radius, std::max(rings, 2), std::max(segments, 3), Pi / 2);
}

std::shared_ptr<Mesh> MeshFactory::Cylinder(float radius, float height, int segments) {
    auto mesh = std::make_shared<Mesh>("Cylinder");
    segments = std::max(segments, 3);
    float h = height * 0.5f;
    for (int s = 0; s < segments; ++s) {
        float a0 = 2 * Pi * float(s) / float(segments);
        float a1 = 2 * Pi * float(s + 1) / float(segments);
        Vector3 p0(std::cos(a0) * radius, 0, std::sin(a0) * radius);
        Vector3 p1(std::cos(a1) * radius, 0, std::sin(a1) * radius);
        // One normal per side, taken at the middle angle, so each side is shaded flat.
        Vector3 n = glm::normalize(Vector3(std::cos((a0 + a1) / 2), 0, std::sin((a0 + a1) / 2)));
        Quad(*mesh, p0 + Vector3(0, -h, 0), p0 + Vector3(0, h, 0), p1 + Vector3(0, h, 0),
             p1 + Vector3(0, -h, 0), n);
        // The caps face out only: the shape is closed, so their insides never show.
        Fan(*mesh, {0, h, 0}, p1 + Vector3(0, h, 0), p0 + Vector3(0, h, 0));
        // The bottom takes p0 and p1 in the opposite order from the top, so that its front faces
        // down.
        Fan(*mesh, {0, -h, 0}, p0 + Vector3(0, -h, 0), p1 + Vector3(0, -h, 0));
    }
    return Finish(mesh);
}

std::shared_ptr<Mesh> MeshFactory::Torus(float major, float minor, int segments, int sides) {
    auto mesh = std::make_shared<Mesh>("Torus");
    segments = std::max(segments, 3);
    sides = std::max(sides, 3);
    for (int s = 0; s <= segments; ++s) {
        float u = 2 * Pi * float(s) / float(segments);
        Vector3 ring(std::cos(u), 0, std::sin(u));
        for (int t = 0; t <= sides; ++t) {
            float v = 2 * Pi * float(t) / float(sides);
            Vector3 n = ring * std::cos(v) + Vector3(0, std::sin(v), 0);
            // `major` reaches the middle of the tube and `minor` is the tube's radius: 1 and 0.25
            // give a ring from 0.75 to 1.25 out.
            mesh->vertices.push_back(ring * major + n * minor);
            mesh->normals.push_back(n);
            mesh->uv.push_back({float(s) / float(segments), float(t) / float(sides)});
        }
    }
    for (int s = 0; s < segments; ++s) {
        for (int t = 0; t < sides; ++t) {
            auto a = uint32_t(s * (sides + 1) + t);
            // The same corner one segment further round; a row holds sides + 1 vertices, its last
            // repeating the first for the texture seam.
            auto b = uint32_t(a + sides + 1);
            mesh->triangles.insert(mesh->triangles.end(), {a, a + 1, b, a + 1, b + 1, b});
        }
    }
    return Finish(mesh);
}

std::shared_ptr<Mesh> MeshFactory::PaperPlane() {
    auto mesh = std::make_shared<Mesh>("PaperPlane");
    const Vector3 nose(0, 0, 0.5f);
    const Vector3 tailLeft(-0.4f, 0.05f, -0.5f);
    const Vector3 tailRight(0.4f, 0.05f, -0.5f);
    const Vector3 keelTop(0, 0, -0.5f);
    const Vector3 keelBottom(0, -0.15f, -0.45f);
    // The corners are ordered so that the first side of each wing faces up.
    Sheet(*mesh, nose, keelTop, tailLeft);   // left wing
    Sheet(*mesh, nose, tailRight, keelTop);  // right wing
    Sheet(*mesh, nose, keelBottom, keelTop); // the fold under the body
    return Finish(mesh);
}

std::shared_ptr<Mesh> MeshFactory::Balloon(int rings, int segments) {
    auto mesh = std::make_shared<Mesh>("Balloon");
    // Stretched by 1.2, the sphere reaches from y = 0.15 to 1.35; the cylinder below it fills 0 to
    // 0.12, so the shape stands on its origin.
    mesh->Append(*MeshFactory::Sphere(0.5f, rings, segments), Place({0, 0.75f, 0}, {1, 1.2f, 1}));
    mesh->Append(*MeshFactory::Cylinder(0.08f, 0.12f, std::max(4, segments / 2)), Place({0, 0.06f, 0}));
    return Finish(mesh);
}

std::shared_ptr<Mesh> MeshFactory::Drone() {
    auto mesh = std::make_shared<Mesh>("Drone");
    const Color dark(0.2f, 0.22f, 0.25f);
    const Color light(0.85f, 0.87f, 0.9f);
    mesh->Append(*MeshFactory::Box({0.5f, 0.18f, 0.5f}), Place({0, 0, 0}), &dark);
    for (int i = 0; i < 4; ++i) {
        float angle = 45 + 90 * float(i);
        Vector3 out = Math::Euler({0, angle, 0}) * Vector3(0, 0, 0.45f);
        // Each arm is 0.5 long and centred 0.225 out, so it ends at 0.475, just past the disc's
        // centre at 0.45.
        mesh->Append(*MeshFactory::Box({0.08f, 0.06f, 0.5f}), Place(out * 0.5f, {1, 1, 1}, {0, angle, 0}),
                     &dark);
        mesh->Append(*MeshFactory::Cylinder(0.2f, 0.02f, 12), Place(out + Vector3(0, 0.1f, 0)), &light);
    }
    return Finish(mesh);
}

std::shared_ptr<Mesh> MeshFactory::Car() {
    auto mesh = std::make_shared<Mesh>("Car");
    const Color body(0.9f, 0.25f, 0.2f);
    const Color glass(0.6f, 0.8f, 0.95f);
    const Color tyre(0.1f, 0.1f, 0.1f);
    mesh->Append(*MeshFactory::Box({1, 0.4f, 2}), Place({0, 0.45f, 0}), &body);
    // Its underside is at 0.645 and the body's top at 0.65, so the two overlap slightly and leave
    // no gap.
    mesh->Append(*MeshFactory::Box({0.85f, 0.35f, 1}), Place({0, 0.82f, -0.15f}), &glass);
    for (float x : {-0.5f, 0.5f}) {
        for (float z : {-0.65f, 0.65f}) {
            // The turn about z lays the cylinder's axis along x. With radius 0.25 at height 0.25
            // the wheel touches y = 0, and half of its 0.2 width stands out from the body.
            mesh->Append(*MeshFactory::Cylinder(0.25f, 0.2f, 12), Place({x, 0.25f, z}, {1, 1, 1}, {0, 0, 90}),
                         &tyre);
        }
    }
    return Finish(mesh);
}

} // namespace Platform
