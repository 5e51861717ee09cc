#pragma once

#include "platform/engine/Math.h"
#include "platform/render/gles/GlObjects.h"
#include "platform/render/gles/GlProgram.h"
#include "platform/ui/Rect.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Platform {
class Camera;
} // namespace Platform

namespace Platform::Gles {

struct DrawList;

// A 64-bit signature of the bytes it is given, in order.
class Signature {
public:
    void Add(const void* data, size_t bytes);
    template <class T>
    void Add(const T& value) {
        Add(&value, sizeof(value));
    }
    uint64_t value() const;

private:
    uint64_t _hash = 0x9e3779b97f4a7c15ull;
};

// Copies of what earlier frames drew, for parts of a frame that would draw the same again: a world at
// rest is drawn once more into a copy, which the frames after it copy to the window, and an unchanged
// interface over a moving world is kept as a layer of its own, laid on only where it holds anything. Needs a
// current context; main thread only.
class FrameCache {
public:
    // Something the frame's pixels depend on, kept in a colour texture of the window's size.
    struct Target {
        GlFramebuffer framebuffer;
        GlTexture color;
        GlRenderbuffer depth;
        int width = 0, height = 0;
        bool valid = false; // holds what the signature of its last drawing says

        // Sized for the window (storage made again on a resize); binds it.
        void Bind(int w, int h, bool withDepth);
        bool ValidFor(int w, int h) const { return valid && width == w && height == h; }
    };

    FrameCache();

    // What the world would draw: the camera, every mesh, line and particle with its placement and
    // colour. Particles make every frame different.
    static uint64_t SceneSignature(const DrawList& list, const Camera& camera, int width, int height);
    // Where the camera looks from and how: a flight moves it every frame, a start screen holds it.
    static uint64_t CameraSignature(const Camera& camera, int width, int height);

    // Copies the world's colours to the window's framebuffer (bound afterwards, without depth).
    void ShowWorld(int width, int height);
    // Where the interface layer holds anything, in cells of a grid over the screen: each quad drawn into
    // it is noted (`Cover`, between `BeginCover` and `EndCover`), and the layer (premultiplied colours)
    // is then laid on over the bound framebuffer in those cells alone (`CompositeCovered`, which returns
    // its draw calls), without blending in the cells wholly under an opaque quad (the layer's pixels are
    // opaque there whatever lies over them).
    // Laid on in one go (All), or in two: the opaque cells first (OpaqueFirst: into a frame just
    // cleared, also writing the near plane's depth there, so that a world drawn next with depth testing
    // leaves their pixels alone), the blended ones last (Blended).
    enum class Part { All, OpaqueFirst, Blended };
    // With `fills`, a cell whose last quad covers it wholly, opaque, is that quad's colour alone: it is
    // filled with it rather than copied from the layer (no texture read).
    void BeginCover(int width, int height);
    void Cover(const Rect& rect, bool opaque, const Color& color, bool fills);
    void EndCover();
    int CompositeCovered(Part part = Part::All);

    Target world;     // the world as the camera saw it
    Target interface; // the interface alone, over nothing

private:
    static constexpr int Cell = 16; // pixels

    GlProgram _pieces;
    GlBuffer _pieceBuffer;
    GlVertexArray _pieceArray;
    int _columns = 0, _rows = 0, _coverWidth = 0, _coverHeight = 0;
    // A cell of the layer: nothing, laid on blended, copied (opaque), or filled with a colour of
    // `_fills` (Filled + its index).
    enum Kind : uint16_t { Empty = 0, Blended = 1, Opaque = 2, Filled = 3 };
    // The pieces of one colour that fill their cells.
    struct Fill {
        Color color;
        GLint first = 0;
        GLsizei count = 0;
    };
    GlProgram _fill;
    std::vector<uint16_t> _cells;
    std::vector<Color> _fillColors;
    std::vector<Fill> _fills;
    std::vector<float> _pieceVertices;
    GLsizei _blendedVertices = 0, _opaqueVertices = 0;
};

} // namespace Platform::Gles
