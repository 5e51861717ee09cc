/*
 * Keeps the vertex and index buffers of meshes on the GPU, keyed by mesh id, and draws many
 * placements of one mesh in a single instanced call. Get uploads a mesh when it has no buffers or
 * its counts changed, and stamps it with the frame; Collect later drops entries by that stamp. A
 * single instance buffer is shared: Upload ties it to each vertex array, and DrawInstanced refills
 * it before drawing. Creation, use and destruction all need the GL context current, and the caller
 * binds the shader program.
 */
#include "platform/render/gles/MeshCache.h"

#include "platform/render/Mesh.h"

#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cstring>
#include <vector>

namespace Platform::Gles {
namespace {

constexpr int VertexFloats = 10;     // position 3, normal 3, colour 4
constexpr uint64_t KeepFrames = 600; // a mesh not drawn for ten seconds gives its memory back

} // namespace

// The layout is shared with Upload: the matrix comes first, column by column as glm stores it,
// then the four colour floats. Attributes 3 to 7 read these bytes directly.
MeshCache::Instance MeshCache::Instance::Of(const Matrix4& placement, const Color& tint) {
    Instance instance;
    std::memcpy(instance.model, glm::value_ptr(placement), sizeof(instance.model));
    instance.color[0] = tint.r;
    instance.color[1] = tint.g;
    instance.color[2] = tint.b;
    instance.color[3] = tint.a;
    return instance;
}

MeshCache::MeshCache() {
    glGenBuffers(1, &_instanceBuffer);
}

MeshCache::~MeshCache() {
    for (auto& [id, gpu] : _meshes) {
        Free(gpu);
    }
    glDeleteBuffers(1, &_instanceBuffer);
}

// A new id gets an empty entry whose vertex array is 0, which leads to an upload. After that only
// the vertex and index counts are compared, so changing positions alone does not upload again.
const MeshCache::GpuMesh& MeshCache::Get(const std::shared_ptr<const Mesh>& mesh, uint64_t frame) {
    GpuMesh& gpu = _meshes[mesh->InstanceId()];
    if (gpu.vertexArray == 0 || gpu.vertexCount != mesh->vertices.size() ||
        gpu.triangleIndexCount != mesh->triangles.size()) {
        // Free resets the whole entry, so the source and the frame stamp have to be set after it.
        Free(gpu);
        Upload(gpu, *mesh);
        gpu.source = mesh;
    }
    gpu.lastFrame = frame;
    return gpu;
}

void MeshCache::Upload(GpuMesh& gpu, const Mesh& mesh) {
    const size_t count = mesh.vertices.size();
    std::vector<Vector3> normals = mesh.normals;
    if (normals.size() != count) {
        // Meshes built without normals still shade: face normals averaged per vertex.
        normals.assign(count, Vector3(0));
        for (size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
            uint32_t a = mesh.triangles[t], b = mesh.triangles[t + 1], c = mesh.triangles[t + 2];
            if (a >= count || b >= count || c >= count) {
                continue;
            }
            // The cross product is left unnormalised: its length is twice the triangle's area, so
            // large faces weigh more in the average.
            Vector3 face =
                glm::cross(mesh.vertices[b] - mesh.vertices[a], mesh.vertices[c] - mesh.vertices[a]);
            normals[a] += face;
            normals[b] += face;
            normals[c] += face;
        }
    }
    std::vector<float> data;
    data.reserve(count * VertexFloats);
    for (size_t i = 0; i < count; ++i) {
        const Vector3& p = mesh.vertices[i];
        Vector3 n = normals[i];
        float length = glm::length(n);
        // A vertex of no triangle, or of degenerate ones only, has a sum near zero; it gets an
        // upward normal instead of a division by zero.
        n = length > 1e-8f ? n / length : Vector3(0, 1, 0);
        Color c = i < mesh.colors.size() ? mesh.colors[i] : Color::White();
        data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z, c.r, c.g, c.b, c.a});
    }
    // Indices out of range would read past the buffer on some drivers: they are dropped here.
    // The parts keep their runs of what is left.
    std::vector<uint32_t> indices;
    indices.reserve(mesh.triangles.size());
    // Maps source triangles to kept indices. With four triangles, the second dropped, it holds 0,
    // 3, 3, 6, 9; a part of two triangles starting at triangle 1 then becomes indices 3 to 6.
    std::vector<GLsizei> keptBefore; // indices kept before each source triangle, and in all
    keptBefore.reserve(mesh.triangles.size() / 3 + 1);
    for (size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
        keptBefore.push_back(GLsizei(indices.size()));
        if (mesh.triangles[t] < count && mesh.triangles[t + 1] < count && mesh.triangles[t + 2] < count) {
            indices.insert(indices.end(), {mesh.triangles[t], mesh.triangles[t + 1], mesh.triangles[t + 2]});
        }
    }
    keptBefore.push_back(GLsizei(indices.size()));
    gpu.parts.clear();
    GLsizei covered = 0;
    // Adds the run [first, end) of kept indices and moves `covered` to its end; empty runs are
    // skipped. A run without a part has no bounds of its own and is marked `always`.
    auto addRun = [&](GLsizei first, GLsizei end, const Mesh::Part* part) {
        if (end <= first) {
            return;
        }
        Part run;
        run.firstIndex = first;
        run.indexCount = end - first;
        run.always = part == nullptr;
        if (part != nullptr) {
            run.boundsMin = part->boundsMin;
            run.boundsMax = part->boundsMax;
        }
        gpu.parts.push_back(run);
        covered = std::max(covered, end);
    };
    for (const Mesh::Part& part : mesh.parts) {
        // Both ends are clamped to the last entry, so a part reaching past the mesh stops at its
        // end.
        const size_t first = std::min(size_t(part.firstTriangle), keptBefore.size() - 1);
        const size_t end = std::min(first + size_t(part.triangleCount), keptBefore.size() - 1);
        if (keptBefore[first] < covered) {
            continue; // overlapping parts: the later one is left to the earlier
        }
        // Triangles between two parts get a run of their own, so that drawing run by run leaves
        // none out.
        addRun(covered, keptBefore[first], nullptr);
        addRun(keptBefore[first], keptBefore[end], &part);
    }
    // With no runs so far the list stays empty, rather than holding one run over the whole mesh.
    if (!gpu.parts.empty()) {
        addRun(covered, GLsizei(indices.size()), nullptr);
    }

    glGenVertexArrays(1, &gpu.vertexArray);
    glBindVertexArray(gpu.vertexArray);
    glGenBuffers(1, &gpu.vertices);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    const GLsizei stride = VertexFloats * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));

    // The vertex array remembers which buffer each attribute reads, so DrawInstanced can refill
    // this one without setting the attributes again.
    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
    const GLsizei instanceStride = sizeof(Instance);
    for (int column = 0; column < 4; ++column) {
        glEnableVertexAttribArray(GLuint(3 + column));
        glVertexAttribPointer(GLuint(3 + column), 4, GL_FLOAT, GL_FALSE, instanceStride,
                              reinterpret_cast<void*>(size_t(column) * 4 * sizeof(float)));
        // The matrix takes four attributes, one per column; a divisor of 1 advances them per
        // instance instead of per vertex.
        glVertexAttribDivisor(GLuint(3 + column), 1);
    }
    glEnableVertexAttribArray(7);
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, instanceStride,
                          reinterpret_cast<void*>(16 * sizeof(float)));
    glVertexAttribDivisor(7, 1);

    glGenBuffers(1, &gpu.indices);
    // The index buffer binding belongs to the vertex array, so it is made before the array is
    // unbound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    glBindVertexArray(0);
    gpu.indexCount = GLsizei(indices.size());
    gpu.vertexCount = count;
    // Measured from the mesh's own origin, not from the middle of its bounds.
    gpu.radius = 0;
    for (const Vector3& p : mesh.vertices) {
        gpu.radius = std::max(gpu.radius, glm::length(p));
    }
    gpu.boundsMin = count > 0 ? mesh.boundsMin() : Vector3(0);
    gpu.boundsMax = count > 0 ? mesh.boundsMax() : Vector3(0);
    gpu.longestEdge = 0;
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        const Vector3 &a = mesh.vertices[indices[t]], &b = mesh.vertices[indices[t + 1]],
                      &c = mesh.vertices[indices[t + 2]];
        gpu.longestEdge =
            std::max({gpu.longestEdge, glm::length(b - a), glm::length(c - b), glm::length(a - c)});
    }
    // The source count, not the kept one: otherwise a mesh with dropped triangles would differ in
    // Get and be uploaded at every call.
    gpu.triangleIndexCount = mesh.triangles.size();
}

void MeshCache::DrawInstanced(const GpuMesh& mesh, const Instance* instances, size_t count,
                              GLsizei firstIndex, GLsizei indexCount) {
    // A negative count means everything from `firstIndex` on: with 9 indices and a first of 3, it
    // draws 6.
    if (indexCount < 0) {
        indexCount = mesh.indexCount - firstIndex;
    }
    if (count == 0 || indexCount <= 0) {
        return;
    }
    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
    // Orphaning the store each time keeps the driver from waiting on the previous draw.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(count * sizeof(Instance)), instances, GL_STREAM_DRAW);
    glBindVertexArray(mesh.vertexArray);
    // The offset is in bytes: a first index of 6 starts at byte 24.
    glDrawElementsInstanced(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT,
                            reinterpret_cast<const void*>(size_t(firstIndex) * sizeof(uint32_t)),
                            GLsizei(count));
    glBindVertexArray(0);
}

void MeshCache::Collect(uint64_t frame) {
    for (auto it = _meshes.begin(); it != _meshes.end();) {
        // A mesh last drawn in frame 100 is kept through frame 700 and freed at 701, or sooner
        // once its source is gone. Adding to the stamp avoids an unsigned subtraction that could
        // wrap.
        if (it->second.source.expired() || frame > it->second.lastFrame + KeepFrames) {
            Free(it->second);
            it = _meshes.erase(it);
        } else {
            ++it;
        }
    }
}

// The three names are made together in Upload, so testing one is enough. The reset to 0 makes a
// second call harmless and tells Get to upload again.
void MeshCache::Free(GpuMesh& gpu) {
    if (gpu.vertexArray != 0) {
        glDeleteVertexArrays(1, &gpu.vertexArray);
        glDeleteBuffers(1, &gpu.vertices);
        glDeleteBuffers(1, &gpu.indices);
    }
    gpu = GpuMesh{};
}

} // namespace Platform::Gles
