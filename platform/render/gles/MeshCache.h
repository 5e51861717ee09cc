#pragma once

#include "platform/engine/Math.h"

#include <GLES3/gl3.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace Platform {
class Mesh;
}

namespace Platform::Gles {

// GPU copies of meshes, made on first use and kept while the mesh lives. Each mesh has its own vertex
// array: position (0), normal (1), colour (2) per vertex, and a model matrix (3..6) and colour (7) per
// instance, read from the one shared instance buffer. Needs a current context; main thread only.
class MeshCache {
public:
    struct Instance {
        float model[16];
        float color[4];
        static Instance Of(const Matrix4& placement, const Color& tint);
    };
    // A run of the index buffer with its bounds, from the mesh's parts; the triangles between and after
    // the parts are runs that are always drawn.
    struct Part {
        GLsizei firstIndex = 0;
        GLsizei indexCount = 0;
        Vector3 boundsMin{0}, boundsMax{0};
        bool always = false;
    };
    struct GpuMesh {
        GLuint vertexArray = 0;
        GLuint vertices = 0;
        GLuint indices = 0;
        GLsizei indexCount = 0;
        std::weak_ptr<const Mesh> source;
        float radius = 0;                   // farthest vertex from the mesh's origin
        Vector3 boundsMin{0}, boundsMax{0}; // smallest box around the vertices
        float longestEdge = 0;              // of its triangles
        std::vector<Part> parts;            // empty: the mesh is one whole
        size_t vertexCount = 0;
        size_t triangleIndexCount = 0;
        uint64_t lastFrame = 0;
    };

    MeshCache();
    ~MeshCache();
    MeshCache(const MeshCache&) = delete;
    MeshCache& operator=(const MeshCache&) = delete;

    // The GPU copy of `mesh`, made (or remade, when the mesh changed its size) now if needed.
    const GpuMesh& Get(const std::shared_ptr<const Mesh>& mesh, uint64_t frame);
    // Uploads instances and draws them with the bound program; one draw call. With `indexCount`, only
    // that run of the indices from `firstIndex` (a run of parts).
    void DrawInstanced(const GpuMesh& mesh, const Instance* instances, size_t count, GLsizei firstIndex = 0,
                       GLsizei indexCount = -1);
    // Frees copies of meshes that are gone or were not drawn for a while.
    void Collect(uint64_t frame);
    size_t size() const { return _meshes.size(); }

private:
    void Upload(GpuMesh& gpu, const Mesh& mesh);
    static void Free(GpuMesh& gpu);

    std::unordered_map<uint64_t, GpuMesh> _meshes;
    GLuint _instanceBuffer = 0;
};

} // namespace Platform::Gles
