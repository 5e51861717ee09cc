#pragma once

#include "platform/engine/Math.h"
#include "platform/render/gles/FontAtlas.h"
#include "platform/render/gles/GlObjects.h"
#include "platform/render/gles/GlProgram.h"
#include "platform/render/text/FontFaces.h"
#include "platform/render/text/TextLayout.h"
#include "platform/ui/Rect.h"
#include "platform/ui/TextAnchor.h"

#include <array>
#include <string_view>
#include <vector>

namespace Platform {
class Canvas;
class Graphic;
class Image;
class Text;
} // namespace Platform

namespace Platform::Gles {

class SpriteBaker;

// Draws the interface in screen pixels (origin bottom left, y up): plain rectangles, sprites (simple or
// nine-sliced) and text from the distance-field font.
//
// Between Begin and End the quads are only recorded, in batches that share a kind and a texture; End
// streams the frame's vertices into one of a ring of reused buffers (one upload a frame, no new buffer
// storage once the largest frame has been seen) and draws each batch with the shader of its kind, so a
// plain rectangle costs no texture read and only glyphs pay for the distance field. An opaque plain
// rectangle over the whole screen hides everything recorded before it: that is dropped, and covered()
// tells the caller that the world behind needs no drawing. A mask's clip rectangle is recorded with the
// batches it covers and cut by a scissor when they are drawn. While drawing, blending is on and depth
// testing off. Needs a current context.
class UiRenderer {
public:
    UiRenderer(FontAtlas& font, SpriteBaker& sprites);
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    void Begin(int width, int height);
    // Whether an opaque layer recorded since Begin hides the whole screen.
    bool covered() const { return _covered; }
    // The first batch of the topmost window: from its backdrop (a plain rectangle over the whole screen,
    // translucent or not) up. 0 when there is none: then the whole interface counts as one layer.
    size_t layerStart() const { return _layerStart; }
    size_t batchCount() const { return _batches.size(); }
    // What the batches from `firstBatch` on would draw: equal signatures draw equal pixels (with equal
    // textures).
    uint64_t Signature(size_t firstBatch = 0) const;
    // The area of their quads, in screens (1: as much as the whole screen).
    float Area(size_t firstBatch = 0) const;
    // Draws the batches [firstBatch, endBatch) of what was recorded since Begin (the vertices go up once
    // a frame); returns the draw calls made.
    int Draw(size_t firstBatch, size_t endBatch);
    // Draws everything recorded since Begin and forgets it; returns the draw calls made.
    int End();

    // Every active graphic of a root canvas, in its drawing order.
    void DrawCanvas(const Canvas& canvas);
    void DrawGraphic(const Graphic& graphic);

    void Solid(const Rect& rect, const Color& color);
    // A rounded rectangle (corner radius in pixels).
    void Rounded(const Rect& rect, float radius, const Color& color);
    void Disc(const Vector2& center, float radius, const Color& color);
    // Text of `pixelSize`, wrapped to the rectangle's width and aligned in it.
    void DrawText(std::string_view text, const Rect& rect, float pixelSize, TextAnchor alignment,
                  const Color& color, FontFace face = FontFace::Body);
    // Text laid out in screen pixels with the renderer's font (`font()`), in a style: shadow, outline
    // and fill, each a quad per glyph.
    void DrawText(const TextLayout& layout, const TextStyle& style);
    const SdfFont& font() const { return _font.font(); }

private:
    // Each kind has its own shader; a new kind gets a value here and a branch in the shader source.
    enum Kind { Textured = 0, Glyph = 1, Plain = 2, KindCount = 3 };
    struct Vertex {
        float x, y, u, v, r, g, b, a, kind;
        float edge, soft; // glyphs: the distance-field level drawn and its softness
    };
    struct Batch {
        Kind kind = Plain;
        GLuint texture = 0; // none for plain rectangles
        GLint first = 0;
        GLsizei count = 0;
        bool clipped = false; // drawn only inside `clip` (screen pixels)
        Rect clip;
    };
    struct Shader {
        GlProgram program;
        GLint screen = -1;
    };
    // One slot of the ring: a frame's vertices go to the slot drawn longest ago.
    struct Stream {
        GlBuffer buffer;
        GlVertexArray array;
        size_t capacity = 0; // bytes
    };
    static constexpr size_t StreamCount = 3;

    // Every quad goes through here: it joins the open batch or starts the next one. Glyphs cut their
    // distance field at `edge` (lower for outlines and shadows), softened over `soft` of it.
    void Quad(const Rect& rect, const Vector4& uv, const Color& color, Kind kind, GLuint texture,
              float edge = 0.5f, float soft = 0);
    // Nine cells; with `solidCentre` (a sprite plain inside its borders) the middle one reads no texture.
    void Sliced(const Rect& rect, const Vector4& uv, const Vector4& borderPixels, const Vector4& borderUv,
                const Color& color, GLuint texture, bool solidCentre);
    void DrawImage(const Image& image);
    void DrawLabel(const Text& text);
    // Uploads the recorded vertices into the next stream; the vertex array to draw them with.
    GLuint Upload();
    // Limits the quads recorded next to a screen rectangle (null: the whole screen).
    void Clip(const Rect* rect);

    FontAtlas& _font;
    SpriteBaker& _sprites;
    std::array<Shader, KindCount> _shaders;
    std::array<Stream, StreamCount> _streams;
    size_t _nextStream = 0;
    std::vector<Vertex> _vertices;
    std::vector<Batch> _batches;
    std::vector<Graphic*> _graphics;
    int _width = 1, _height = 1;
    bool _covered = false;
    size_t _layerStart = 0;
    GLuint _uploaded = 0;   // this frame's vertex array, once its vertices went up
    bool _clipping = false; // the clip of the quads recorded next
    Rect _clip;
};

} // namespace Platform::Gles
