/*
 * Caches factory meshes so that equal requests get the same object. Box, Sphere and Cylinder are
 * looked up by their parameters through Find; the shapes without parameters each sit in a
 * function-local static, built on first request.
 */
#include "platform/render/SharedMeshes.h"

#include "platform/render/MeshFactory.h"

#include <map>
#include <tuple>

namespace Platform {
namespace {

enum class Shape { Box, Sphere, Cylinder };
using Key = std::tuple<Shape, float, float, float, int, int>;

// Calls `make` only on a miss. The returned reference stays good as later meshes are added,
// because std::map never moves its entries and nothing here erases them. Sizes are compared
// exactly, so even a tiny difference in a float builds another mesh.
template <typename Make>
const std::shared_ptr<Mesh>& Find(const Key& key, Make make) {
    static std::map<Key, std::shared_ptr<Mesh>> meshes;
    auto found = meshes.find(key);
    if (found == meshes.end()) {
        found = meshes.emplace(key, make()).first;
    }
    return found->second;
}

} // namespace

const std::shared_ptr<Mesh>& SharedMeshes::Box(const Vector3& size) {
    return Find({Shape::Box, size.x, size.y, size.z, 0, 0}, [&] { return MeshFactory::Box(size); });
}

const std::shared_ptr<Mesh>& SharedMeshes::Sphere(float radius, int rings, int segments) {
    return Find({Shape::Sphere, radius, 0, 0, rings, segments},
                [&] { return MeshFactory::Sphere(radius, rings, segments); });
}

const std::shared_ptr<Mesh>& SharedMeshes::Cylinder(float radius, float height, int segments) {
    // Unused key slots are filled with zero; the segment count takes the first integer slot here,
    // the second for a sphere.
    return Find({Shape::Cylinder, radius, height, 0, segments, 0},
                [&] { return MeshFactory::Cylinder(radius, height, segments); });
}

const std::shared_ptr<Mesh>& SharedMeshes::Balloon() {
    static const auto mesh = MeshFactory::Balloon();
    return mesh;
}

const std::shared_ptr<Mesh>& SharedMeshes::Drone() {
    static const auto mesh = MeshFactory::Drone();
    return mesh;
}

const std::shared_ptr<Mesh>& SharedMeshes::Car() {
    static const auto mesh = MeshFactory::Car();
    return mesh;
}

} // namespace Platform
