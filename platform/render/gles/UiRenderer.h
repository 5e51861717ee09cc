#pragma once

#include "platform/engine/Math.h"
#include "platform/render/gles/FontAtlas.h"
#include "platform/render/gles/GlProgram.h"
#include "platform/render/text/FontFaces.h"
#include "platform/render/text/TextLayout.h"
#include "platform/ui/Rect.h"
#include "platform/ui/TextAnchor.h"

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

// Draws the interface in screen pixels (origin bottom left, y up), batching quads until the texture
// they need changes: plain rectangles, sprites (simple or nine-sliced) and text from the distance-field
// font. Between Begin and End, blending is on and depth testing off. Needs a current context.
class UiRenderer {
public:
    UiRenderer(FontAtlas& font, SpriteBaker& sprites);
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    void Begin(int width, int height);
    // Ends the pass; returns the draw calls made since Begin.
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
    enum Kind { Textured = 0, Glyph = 1, Plain = 2 };
    struct Vertex {
        float x, y, u, v, r, g, b, a, kind;
        float edge, soft; // glyphs: the distance-field level drawn and its softness
    };

    void Quad(const Rect& rect, const Vector4& uv, const Color& color, Kind kind, GLuint texture,
              float edge = 0.5f, float soft = 0);
    void Sliced(const Rect& rect, const Vector4& uv, const Vector4& borderPixels, const Vector4& borderUv,
                const Color& color, GLuint texture);
    void DrawImage(const Image& image);
    void DrawLabel(const Text& text);
    void Flush();

    FontAtlas& _font;
    SpriteBaker& _sprites;
    GlProgram _program;
    GLuint _array = 0, _buffer = 0;
    GLuint _texture = 0; // what the pending quads sample
    std::vector<Vertex> _vertices;
    std::vector<Graphic*> _graphics;
    int _width = 1, _height = 1;
    int _calls = 0;
};

} // namespace Platform::Gles
