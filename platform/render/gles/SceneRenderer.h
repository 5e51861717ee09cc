#pragma once

#include "platform/engine/Math.h"
#include "platform/render/gles/GlProgram.h"
#include "platform/render/gles/MeshCache.h"
#include "platform/ui/Rect.h"

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace Platform {
class Camera;
class Mesh;
class RenderSettings;
} // namespace Platform

namespace Platform::Gles {

struct DrawList;

// Draws the world through a camera: the sky, the ground, every mesh renderer (all renderers of one
// mesh in a single instanced draw, opaque ones first and nearest first, then the translucent ones far
// to near; closed meshes without their back faces), the dashed lines and the particles. The ground is
// left out while all of it in view lies under the scene's own land. Needs a current context; main
// thread only.
class SceneRenderer {
public:
    // The light and fog of a view; the sprite baker uses the same shading with its own.
    struct Lighting {
        Vector3 toSun{0.35f, 1, -0.45f};
        float ambient = 0.55f;
        Color fogColor = Color::White();
        float fogStart = 1e6f;
        float fogEnd = 2e6f;
        Vector4 dim{0}; // colour, amount: every colour lerped toward it (0: none)
    };

    SceneRenderer();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Draws into the bound framebuffer's current viewport; returns the draw calls made.
    int Draw(const DrawList& list, Camera& camera, int width, int height, uint64_t frame);
    // Draws one mesh with the scene's shading (sprite previews); one draw call.
    void DrawMesh(const std::shared_ptr<const Mesh>& mesh, const Matrix4& model, const Color& color,
                  const Matrix4& viewProjection, const Vector3& cameraPosition, const Lighting& lighting,
                  uint64_t frame);

    MeshCache& meshes() { return _meshes; }
    // Triangles of meshes handed to the driver in the last `Draw`, every instance counted (the sky, the
    // ground, lines and particles left out).
    size_t lastTriangles() const { return _triangles; }
    // What Draw lerps every colour toward, by how much (0: nothing): the world seen through a window's
    // plain translucent backdrop, drawn without the backdrop's own pixels.
    void SetDim(const Color& color, float amount) { _dim = {color.r, color.g, color.b, amount}; }
    // Opaque rectangles that will lie over the frame Draw is to draw next (screen pixels from the bottom
    // left, the interface's opaque panels): what lies wholly behind one of them is not drawn. Draw forgets
    // them.
    void SetOccluders(std::vector<Rect> rects) { _occluders = std::move(rects); }
    // Draws now, without a depth test, the sky of the frame that Draw is to draw next, which then leaves
    // it out: for pixels that must lie over the sky yet go before the world (a window's opaque cells).
    int DrawSkyAhead(const DrawList& list, Camera& camera, int width, int height);

private:
    struct Batch {
        const MeshCache::GpuMesh* mesh = nullptr;
        std::vector<MeshCache::Instance> instances;
        // A mesh of parts (one placement): the runs of its indices in view, (first, count).
        std::vector<std::pair<GLsizei, GLsizei>> runs;
        float distance = 0;    // opaque: the nearest instance, translucent: the farthest, for ordering
        bool cull = false;     // the back faces are skipped (a closed mesh, placed without a mirror)
        bool pixelFog = false; // long triangles: fogged per pixel
        bool matte = false;    // lit without the rim, as the ground
    };

    // Draws the batches of one pass that have instances, nearest first or (translucent) farthest first;
    // with `useProgram`, the program of each batch's fog and look is put in use before it.
    int DrawBatches(std::unordered_map<uint64_t, Batch>& batches, bool farthestFirst,
                    const std::function<void(bool pixelFog, bool matte)>& useProgram = nullptr);
    void UseMeshProgram(const Matrix4& viewProjection, const Vector3& cameraPosition,
                        const Lighting& lighting, bool large, bool matte = false);
    void MakeGround();
    int DrawGround(const RenderSettings& settings, const Matrix4& viewProjection, const Vector3& eye,
                   float far, const Lighting& lighting);
    int DrawSky(const Matrix4& inverseViewProjection, const Color& top, const Color& horizon);
    int DrawLines(const DrawList& list, const Matrix4& viewProjection, const Vector3& cameraPosition,
                  const Lighting& lighting);
    int DrawParticles(const DrawList& list, const Matrix4& viewProjection, const Camera& camera,
                      const Lighting& lighting);
    void Stream(GLuint vertexArray, GLuint buffer, const std::vector<float>& data);

    MeshCache _meshes;
    Vector4 _dim{0};
    std::vector<Rect> _occluders;
    bool _skyAhead = false; // drawn by DrawSkyAhead for the next Draw
    GlProgram _meshProgram;
    GlProgram _largeMeshProgram;
    GlProgram _matteProgram, _largeMatteProgram; // made on first use
    GlProgram _groundProgram;
    GlProgram _skyProgram;
    GlProgram _lineProgram;
    GlProgram _particleProgram;
    GLuint _emptyArray = 0;
    GLuint _lineArray = 0, _lineBuffer = 0;
    GLuint _particleArray = 0, _particleBuffer = 0;
    GLuint _groundArray = 0, _groundVertices = 0, _groundIndices = 0;
    GLsizei _groundIndexCount = 0;
    std::unordered_map<uint64_t, Batch> _opaque;
    std::unordered_map<uint64_t, Batch> _large; // opaque, big: drawn after the others
    std::unordered_map<uint64_t, Batch> _translucent;
    std::vector<Batch*> _order;
    std::vector<std::pair<GLsizei, GLsizei>> _runs;
    std::vector<float> _scratch;
    size_t _triangles = 0;
};

} // namespace Platform::Gles
