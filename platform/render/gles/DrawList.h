#pragma once

#include <vector>

namespace Platform {
class Camera;
class Canvas;
class LineRenderer;
class MeshRenderer;
class ParticleSystem;
class RenderSettings;
} // namespace Platform

namespace Platform::Gles {

// What one frame draws, gathered in one walk over the loaded scenes' active objects. The pointers are
// valid for the frame's render only.
struct DrawList {
    std::vector<MeshRenderer*> meshes;
    std::vector<LineRenderer*> lines;
    std::vector<ParticleSystem*> particles;
    std::vector<Canvas*> canvases; // root canvases, in drawing order (lowest sorting order first)
    const RenderSettings* settings = nullptr;

    void Clear();
    // Walks the active and the persistent scene of the current engine.
    void Gather();
};

} // namespace Platform::Gles
