#pragma once

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Platform {

// Triangles with per-vertex normals, texture coordinates and colours, in the object's own space.
// Shared by every renderer that draws it.
class Mesh : public Object {
public:
    explicit Mesh(std::string name = "Mesh") : _name(std::move(name)) {}

    const std::string& name() const { return _name; }

    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector2> uv;
    std::vector<Color> colors;
    std::vector<uint32_t> triangles; // three indices per triangle, clockwise seen from the front
    // Every triangle is meant to be seen from its front only (a closed shape, or an open sheet built with
    // both of its sides), so a renderer may skip the triangles facing away. Off unless the builder knows.
    bool closed = false;
    // Lit as the scene's ground is, without the rim that brightens surfaces seen edge-on: grass drawn as
    // a mesh then matches the ground beside it. Opaque meshes only.
    bool matte = false;

    // Runs of consecutive triangles with bounds of their own (a long strip of land built as one mesh): a
    // renderer may leave out each part that is out of view alone, and draws neighbouring parts in view in
    // one call. Empty: the mesh is one whole. Triangles after the last part belong to none and are always
    // drawn with it.
    struct Part {
        uint32_t firstTriangle = 0;
        uint32_t triangleCount = 0;
        Vector3 boundsMin{0};
        Vector3 boundsMax{0};
    };
    std::vector<Part> parts;
    // A coarser copy of the shape, drawn instead of it from `lodDistance` world units from the eye on (in
    // the mesh's own units: a placement scaled up moves it out), where its facets are too small to see.
    std::shared_ptr<const Mesh> lod;
    float lodDistance = 0;
    // Makes the triangles added since the last part (or since the start) a part; nothing when there are
    // none.
    void EndPart();

    // Smallest box around the vertices.
    Vector3 boundsMin() const;
    Vector3 boundsMax() const;
    size_t triangleCount() const { return triangles.size() / 3; }

    // Normals from the triangles, each vertex the average of its faces.
    void RecalculateNormals();
    // Appends another mesh, moved by `placement`, optionally tinted. The result stays closed only while
    // every part is closed and placed without a mirror (a mirror turns the triangles' fronts inwards).
    void Append(const Mesh& other, const Matrix4& placement, const Color* tint = nullptr);
    // Every vertex coloured.
    void SetColor(const Color& color);

private:
    std::string _name;
};

} // namespace Platform
