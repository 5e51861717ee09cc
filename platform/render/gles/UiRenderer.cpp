#include "platform/render/gles/UiRenderer.h"

#include "platform/engine/GameObject.h"
#include "platform/render/gles/SpriteBaker.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSprites.h"

#include <algorithm>
#include <cmath>

namespace Platform::Gles {
namespace {

const char* UiVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aKind;
layout(location = 4) in vec2 aEdge;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out float vKind;
out vec2 vEdge;
void main() {
    vUv = aUv;
    vColor = aColor;
    vKind = aKind;
    vEdge = aEdge;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* UiFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D uTexture;
in vec2 vUv;
in vec4 vColor;
in float vKind;
in vec2 vEdge;
out vec4 fragColor;
void main() {
    vec4 texel = texture(uTexture, vUv);
    // Glyphs: the texture holds a distance field, cut at the vertex's level (lower for outlines and
    // shadows) and softened over about one screen pixel, or more for a soft shadow.
    float width = max(max(fwidth(texel.r) * 0.75, 1e-3), vEdge.y);
    float glyph = smoothstep(vEdge.x - width, vEdge.x + width, texel.r);
    vec4 color = vColor;
    if (vKind < 0.5) {
        color *= texel;
    } else if (vKind < 1.5) {
        color.a *= glyph;
    }
    if (color.a < 0.002) discard;
    fragColor = color;
}
)";

// Screen pixels per canvas unit inside an element (its canvas's scale and every local scale above it).
float UnitScale(const RectTransform& rect) {
    Vector2 size = rect.rectSize();
    const Rect& screen = rect.screenRect();
    if (size.y > 1e-4f) {
        return screen.height / size.y;
    }
    if (size.x > 1e-4f) {
        return screen.width / size.x;
    }
    const Canvas* canvas = rect.gameObject().GetComponentInParent<Canvas>();
    return canvas != nullptr ? canvas->scaleFactor() : 1.0f;
}

} // namespace

UiRenderer::UiRenderer(FontAtlas& font, SpriteBaker& sprites)
    : _font(font), _sprites(sprites), _program(UiVertex, UiFragment) {
    glGenVertexArrays(1, &_array);
    glGenBuffers(1, &_buffer);
    glBindVertexArray(_array);
    glBindBuffer(GL_ARRAY_BUFFER, _buffer);
    const GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(2 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(4 * sizeof(float)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(8 * sizeof(float)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(9 * sizeof(float)));
    glBindVertexArray(0);
}

UiRenderer::~UiRenderer() {
    glDeleteVertexArrays(1, &_array);
    glDeleteBuffers(1, &_buffer);
}

void UiRenderer::Begin(int width, int height) {
    _width = std::max(width, 1);
    _height = std::max(height, 1);
    _calls = 0;
    _vertices.clear();
    _texture = _font.texture();
}

int UiRenderer::End() {
    Flush();
    return _calls;
}

void UiRenderer::Flush() {
    if (_vertices.empty()) {
        return;
    }
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    _program.Use();
    glUniform2f(_program.Uniform("uScreen"), float(_width), float(_height));
    glUniform1i(_program.Uniform("uTexture"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _texture);
    glBindVertexArray(_array);
    glBindBuffer(GL_ARRAY_BUFFER, _buffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(_vertices.size() * sizeof(Vertex)), _vertices.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(_vertices.size()));
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDepthMask(GL_TRUE);
    ++_calls;
    _vertices.clear();
}

void UiRenderer::Quad(const Rect& rect, const Vector4& uv, const Color& color, Kind kind, GLuint texture,
                      float edge, float soft) {
    if (color.a <= 0.002f || rect.width <= 0 || rect.height <= 0) {
        return;
    }
    if (kind != Plain && texture != _texture) {
        Flush();
        _texture = texture;
    }
    const float k = float(kind);
    const float x0 = rect.x, y0 = rect.y, x1 = rect.x + rect.width, y1 = rect.y + rect.height;
    Vertex a{x0, y0, uv.x, uv.y, color.r, color.g, color.b, color.a, k, edge, soft};
    Vertex b{x1, y0, uv.z, uv.y, color.r, color.g, color.b, color.a, k, edge, soft};
    Vertex c{x1, y1, uv.z, uv.w, color.r, color.g, color.b, color.a, k, edge, soft};
    Vertex d{x0, y1, uv.x, uv.w, color.r, color.g, color.b, color.a, k, edge, soft};
    _vertices.insert(_vertices.end(), {a, b, c, a, c, d});
}

void UiRenderer::Solid(const Rect& rect, const Color& color) {
    Quad(rect, {0, 0, 0, 0}, color, Plain, 0);
}

void UiRenderer::Rounded(const Rect& rect, float radius, const Color& color) {
    const SpriteAtlas& atlas = UiSprites::Atlas();
    const Sprite* panel = atlas.GetSprite(UiSprites::RoundedPanel);
    const SpriteBaker::Region* region = panel != nullptr ? _sprites.Find(atlas, *panel) : nullptr;
    if (region == nullptr) {
        Solid(rect, color);
        return;
    }
    // The panel's corner is `cornerRadius` sprite pixels inside a border of `border`: scale the border
    // so that the drawn corner has the asked radius.
    float pixels = panel->border.x * radius / std::max(panel->cornerRadius, 1.0f);
    Vector4 border(pixels);
    Vector4 borderUv = panel->border / Vector4(panel->size.x, panel->size.y, panel->size.x, panel->size.y);
    Sliced(rect, region->uv, border, borderUv, color, region->texture);
}

void UiRenderer::Disc(const Vector2& center, float radius, const Color& color) {
    const SpriteAtlas& atlas = UiSprites::Atlas();
    const Sprite* circle = atlas.GetSprite(UiSprites::Circle);
    if (const SpriteBaker::Region* region = circle != nullptr ? _sprites.Find(atlas, *circle) : nullptr) {
        Quad({center.x - radius, center.y - radius, radius * 2, radius * 2}, region->uv, color, Textured,
             region->texture);
    }
}

void UiRenderer::Sliced(const Rect& rect, const Vector4& uv, const Vector4& borderPixels,
                        const Vector4& borderUv, const Color& color, GLuint texture) {
    // Borders never overlap: in a rectangle smaller than both borders they shrink together.
    float horizontal = borderPixels.x + borderPixels.z;
    float vertical = borderPixels.y + borderPixels.w;
    float fitX = horizontal > rect.width && horizontal > 0 ? rect.width / horizontal : 1;
    float fitY = vertical > rect.height && vertical > 0 ? rect.height / vertical : 1;
    float left = borderPixels.x * fitX, right = borderPixels.z * fitX;
    float bottom = borderPixels.y * fitY, top = borderPixels.w * fitY;
    float xs[4] = {rect.x, rect.x + left, rect.x + rect.width - right, rect.x + rect.width};
    float ys[4] = {rect.y, rect.y + bottom, rect.y + rect.height - top, rect.y + rect.height};
    float du = uv.z - uv.x, dv = uv.w - uv.y;
    float us[4] = {uv.x, uv.x + du * borderUv.x, uv.z - du * borderUv.z, uv.z};
    float vs[4] = {uv.y, uv.y + dv * borderUv.y, uv.w - dv * borderUv.w, uv.w};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            Rect cell{xs[column], ys[row], xs[column + 1] - xs[column], ys[row + 1] - ys[row]};
            Quad(cell, {us[column], vs[row], us[column + 1], vs[row + 1]}, color, Textured, texture);
        }
    }
}

void UiRenderer::DrawCanvas(const Canvas& canvas) {
    const_cast<Canvas&>(canvas).UpdateLayout();
    _graphics.clear();
    canvas.CollectGraphics(_graphics);
    for (const Graphic* graphic : _graphics) {
        DrawGraphic(*graphic);
    }
}

void UiRenderer::DrawGraphic(const Graphic& graphic) {
    if (const auto* image = dynamic_cast<const Image*>(&graphic)) {
        DrawImage(*image);
    } else if (const auto* text = dynamic_cast<const Text*>(&graphic)) {
        DrawLabel(*text);
    }
}

void UiRenderer::DrawImage(const Image& image) {
    const RectTransform* rect = image.rectTransform();
    if (rect == nullptr) {
        return;
    }
    Color color = image.drawnColor();
    const Rect& screen = rect->screenRect();
    const Sprite* sprite = image.sprite();
    const SpriteAtlas* atlas = sprite != nullptr ? image.atlas() : nullptr;
    const SpriteBaker::Region* region = atlas != nullptr ? _sprites.Find(*atlas, *sprite) : nullptr;
    if (region == nullptr) {
        Solid(screen, color);
        return;
    }
    if (image.type() == Image::Type::Sliced && sprite->size.x > 0 && sprite->size.y > 0) {
        Vector4 borderUv =
            sprite->border / Vector4(sprite->size.x, sprite->size.y, sprite->size.x, sprite->size.y);
        Sliced(screen, region->uv, sprite->border * UnitScale(*rect), borderUv, color, region->texture);
        return;
    }
    Quad(screen, region->uv, color, Textured, region->texture);
}

void UiRenderer::DrawLabel(const Text& text) {
    const RectTransform* rect = text.rectTransform();
    if (rect == nullptr || text.text().empty()) {
        return;
    }
    Color fill = text.drawnColor();
    if (fill.a <= 0.002f) {
        return;
    }
    const float unit = UnitScale(*rect);
    TextFit fit;
    fit.minPixelSize = float(text.minFontSize()) * unit;
    fit.ellipsis = text.ellipsis();
    TextLayout layout = LayoutText(_font.font(), int(text.face()), text.text(), rect->screenRect(),
                                   float(text.fontSize()) * unit, text.alignment(), fit);
    // Outline and shadow fade with the text.
    const float opacity = text.color().a > 1e-4f ? fill.a / text.color().a : 0.0f;
    TextStyle style;
    style.fill = fill;
    style.outline = text.outlineColor();
    style.outline.a *= opacity;
    style.outlineWidth = text.outlineWidth() * unit;
    style.shadow = text.shadowColor();
    style.shadow.a *= opacity;
    style.shadowOffset = text.shadowOffset() * unit;
    style.shadowSoftness = text.shadowSoftness() * unit;
    DrawText(layout, style);
}

void UiRenderer::DrawText(std::string_view utf8, const Rect& rect, float pixelSize, TextAnchor alignment,
                          const Color& color, FontFace face) {
    if (color.a <= 0.002f || pixelSize < 1) {
        return;
    }
    TextStyle style;
    style.fill = color;
    DrawText(LayoutText(_font.font(), int(face), utf8, rect, pixelSize, alignment), style);
}

void UiRenderer::DrawText(const TextLayout& layout, const TextStyle& style) {
    if (layout.quads.empty()) {
        return;
    }
    const SdfEdges edges = EdgesFor(style, layout.pixelSize);
    const GLuint texture = _font.texture();
    if (style.shadow.a > 0.002f) {
        for (const TextLayout::Quad& quad : layout.quads) {
            Rect moved{quad.rect.x + style.shadowOffset.x, quad.rect.y + style.shadowOffset.y, quad.rect.width,
                       quad.rect.height};
            Quad(moved, quad.uv, style.shadow, Glyph, texture, edges.shadow, edges.shadowSoftness);
        }
    }
    if (style.outline.a > 0.002f && style.outlineWidth > 0) {
        for (const TextLayout::Quad& quad : layout.quads) {
            Quad(quad.rect, quad.uv, style.outline, Glyph, texture, edges.outline, 0);
        }
    }
    for (const TextLayout::Quad& quad : layout.quads) {
        Quad(quad.rect, quad.uv, style.fill, Glyph, texture, edges.fill, 0);
    }
}

} // namespace Platform::Gles
