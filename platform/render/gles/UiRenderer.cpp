#include "platform/render/gles/UiRenderer.h"

#include "platform/engine/GameObject.h"
#include "platform/render/gles/FrameCache.h"
#include "platform/render/gles/SpriteBaker.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSprites.h"

#include <algorithm>
#include <cmath>
#include <string>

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

// KIND picks what a pixel does: 0 multiplies by the texture, 1 reads a glyph's distance field, 2 is
// the vertex colour alone (no texture read: large plain layers cost the least a pixel can).
const char* UiFragment = R"(
precision mediump float;
uniform sampler2D uTexture;
in vec2 vUv;
in vec4 vColor;
in float vKind;
in vec2 vEdge;
out vec4 fragColor;
void main() {
    vec4 color = vColor;
#if KIND == 0
    color *= texture(uTexture, vUv);
    if (color.a < 0.002) discard;
#elif KIND == 1
    // Glyphs: the texture holds a distance field, cut at the vertex's level (lower for outlines and
    // shadows) and softened over about one screen pixel, or more for a soft shadow.
    float distance = texture(uTexture, vUv).r;
    float width = max(max(fwidth(distance) * 0.75, 1e-3), vEdge.y);
    color.a *= smoothstep(vEdge.x - width, vEdge.x + width, distance);
    if (color.a < 0.002) discard;
#endif
    fragColor = color;
}
)";

std::string FragmentOf(int kind) {
    return "#version 300 es\n#define KIND " + std::to_string(kind) + "\n" + UiFragment;
}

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

bool SameRect(const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

Rect Intersection(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// A plain rectangle over the whole screen at least this opaque is a window's backdrop.
constexpr float BackdropAlpha = 0.3f;

// Whether a sprite is plain white everywhere inside its nine-slice borders: a rounded rectangle whose
// corners fit in its borders.
bool SolidInside(const Sprite& sprite) {
    const Vector4& b = sprite.border;
    return sprite.source == Sprite::Source::Blank || (sprite.source == Sprite::Source::RoundedRect &&
                                                      std::min({b.x, b.y, b.z, b.w}) >= sprite.cornerRadius);
}

} // namespace

UiRenderer::UiRenderer(FontAtlas& font, SpriteBaker& sprites) : _font(font), _sprites(sprites) {
    for (int kind = 0; kind < KindCount; ++kind) {
        Shader& shader = _shaders[size_t(kind)];
        shader.program = GlProgram(UiVertex, FragmentOf(kind).c_str());
        shader.program.Use();
        shader.screen = shader.program.Uniform("uScreen");
        glUniform1i(shader.program.Uniform("uTexture"), 0);
    }
    glUseProgram(0);
    const GLsizei stride = sizeof(Vertex);
    for (Stream& stream : _streams) {
        glBindVertexArray(stream.array);
        glBindBuffer(GL_ARRAY_BUFFER, stream.buffer);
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
    }
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

UiRenderer::~UiRenderer() = default;

void UiRenderer::Begin(int width, int height) {
    _width = std::max(width, 1);
    _height = std::max(height, 1);
    _vertices.clear();
    _batches.clear();
    _covered = false;
    _layerStart = 0;
    _uploaded = 0;
    _clipping = false;
}

uint64_t UiRenderer::Signature(size_t firstBatch) const {
    Gles::Signature s;
    s.Add(_width);
    s.Add(_height);
    if (firstBatch < _batches.size()) {
        const size_t first = size_t(_batches[firstBatch].first);
        s.Add(_vertices.data() + first, (_vertices.size() - first) * sizeof(Vertex));
    }
    for (size_t i = firstBatch; i < _batches.size(); ++i) {
        s.Add(int(_batches[i].kind));
        s.Add(_batches[i].texture);
        s.Add(_batches[i].count);
        s.Add(_batches[i].clipped);
        if (_batches[i].clipped) {
            s.Add(_batches[i].clip);
        }
    }
    return s.value();
}

float UiRenderer::Area(size_t firstBatch) const {
    float area = 0;
    const size_t first = firstBatch < _batches.size() ? size_t(_batches[firstBatch].first) : _vertices.size();
    for (size_t v = first; v + 5 < _vertices.size(); v += 6) {
        area += (_vertices[v + 2].x - _vertices[v].x) * (_vertices[v + 2].y - _vertices[v].y);
    }
    return area / (float(_width) * float(_height));
}

GLuint UiRenderer::Upload() {
    Stream& stream = _streams[_nextStream];
    _nextStream = (_nextStream + 1) % StreamCount;
    const size_t bytes = _vertices.size() * sizeof(Vertex);
    glBindBuffer(GL_ARRAY_BUFFER, stream.buffer);
    if (bytes > stream.capacity) {
        // Grown in steps, so that a slowly growing interface does not make new storage every frame.
        stream.capacity = std::max<size_t>(bytes + bytes / 2, 64 * 1024);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(stream.capacity), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), _vertices.data());
    return stream.array;
}

int UiRenderer::End() {
    const int calls = Draw(0, _batches.size());
    _vertices.clear();
    _batches.clear();
    return calls;
}

int UiRenderer::Draw(size_t firstBatch, size_t endBatch) {
    endBatch = std::min(endBatch, _batches.size());
    if (firstBatch >= endBatch) {
        return 0;
    }
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // One upload a frame, however many parts of it are drawn.
    if (_uploaded == 0) {
        _uploaded = Upload();
    }
    glBindVertexArray(_uploaded);
    glActiveTexture(GL_TEXTURE0);
    int kind = -1;
    GLuint texture = 0;
    const Rect* scissor = nullptr; // the clip applied, once a batch had one
    glDisable(GL_SCISSOR_TEST);
    for (size_t i = firstBatch; i < endBatch; ++i) {
        const Batch& batch = _batches[i];
        if (!batch.clipped && scissor != nullptr) {
            glDisable(GL_SCISSOR_TEST);
            scissor = nullptr;
        } else if (batch.clipped && (scissor == nullptr || !SameRect(*scissor, batch.clip))) {
            if (scissor == nullptr) {
                glEnable(GL_SCISSOR_TEST);
            }
            scissor = &batch.clip;
            const Rect& clip = batch.clip;
            int x0 = int(std::floor(clip.x)), y0 = int(std::floor(clip.y));
            int x1 = int(std::ceil(clip.x + clip.width)), y1 = int(std::ceil(clip.y + clip.height));
            glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
        }
        if (batch.kind != kind) {
            kind = batch.kind;
            const Shader& shader = _shaders[size_t(kind)];
            shader.program.Use();
            glUniform2f(shader.screen, float(_width), float(_height));
        }
        if (batch.kind != Plain && batch.texture != texture) {
            texture = batch.texture;
            glBindTexture(GL_TEXTURE_2D, texture);
        }
        glDrawArrays(GL_TRIANGLES, batch.first, batch.count);
    }
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDepthMask(GL_TRUE);
    return int(endBatch - firstBatch);
}

void UiRenderer::Quad(const Rect& rect, const Vector4& uv, const Color& color, Kind kind, GLuint texture,
                      float edge, float soft) {
    if (color.a <= 0.002f || rect.width <= 0 || rect.height <= 0) {
        return;
    }
    if (_clipping && !Overlap(rect, _clip)) {
        return; // scrolled out of its mask
    }
    bool layer = false;
    if (kind == Plain) {
        texture = 0;
        // Clipped, a quad covers no more than its clip.
        const Rect shown = _clipping ? Intersection(rect, _clip) : rect;
        const float x1 = shown.x + shown.width, y1 = shown.y + shown.height;
        const bool wholeScreen = shown.x <= 0 && shown.y <= 0 && x1 >= float(_width) && y1 >= float(_height);
        if (wholeScreen && color.a >= 0.999f) {
            // Nothing drawn so far shows through this one.
            _vertices.clear();
            _batches.clear();
            _covered = true;
        }
        // A window's backdrop: the window begins here.
        layer = wholeScreen && color.a >= BackdropAlpha;
    }
    if (layer || _batches.empty() || _batches.back().kind != kind || _batches.back().texture != texture ||
        _batches.back().clipped != _clipping || (_clipping && !SameRect(_batches.back().clip, _clip))) {
        _batches.push_back(
            {kind, texture, GLint(_vertices.size()), 0, _clipping, _clipping ? _clip : Rect{}});
    }
    if (layer) {
        _layerStart = _batches.size() - 1;
    }
    _batches.back().count += 6;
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
    Sliced(rect, region->uv, border, borderUv, color, region->texture, SolidInside(*panel));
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
                        const Vector4& borderUv, const Color& color, GLuint texture, bool solidCentre) {
    // Borders never overlap: in a rectangle smaller than both borders they shrink together.
    float horizontal = borderPixels.x + borderPixels.z;
    float vertical = borderPixels.y + borderPixels.w;
    float fitX = horizontal > rect.width && horizontal > 0 ? rect.width / horizontal : 1;
    float fitY = vertical > rect.height && vertical > 0 ? rect.height / vertical : 1;
    // One factor for both, so that round corners stay round (a pill's ends are half circles).
    float fit = std::min(fitX, fitY);
    float left = borderPixels.x * fit, right = borderPixels.z * fit;
    float bottom = borderPixels.y * fit, top = borderPixels.w * fit;
    float xs[4] = {rect.x, rect.x + left, rect.x + rect.width - right, rect.x + rect.width};
    float ys[4] = {rect.y, rect.y + bottom, rect.y + rect.height - top, rect.y + rect.height};
    float du = uv.z - uv.x, dv = uv.w - uv.y;
    float us[4] = {uv.x, uv.x + du * borderUv.x, uv.z - du * borderUv.z, uv.z};
    float vs[4] = {uv.y, uv.y + dv * borderUv.y, uv.w - dv * borderUv.w, uv.w};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            if (solidCentre && row == 1 && column == 1) {
                continue;
            }
            Rect cell{xs[column], ys[row], xs[column + 1] - xs[column], ys[row + 1] - ys[row]};
            Quad(cell, {us[column], vs[row], us[column + 1], vs[row + 1]}, color, Textured, texture);
        }
    }
    if (solidCentre) {
        // The cells do not overlap, so the middle may come last, with the borders in one batch before it.
        Solid({xs[1], ys[1], xs[2] - xs[1], ys[2] - ys[1]}, color);
    }
}

void UiRenderer::DrawCanvas(const Canvas& canvas) {
    const_cast<Canvas&>(canvas).UpdateLayout();
    _graphics.clear();
    canvas.CollectGraphics(_graphics);
    for (const Graphic* graphic : _graphics) {
        // A graphic inside a mask draws only within it (a scissor when drawn, so clipping costs no pixels).
        const RectMask* mask =
            RectMask::enabledCount() > 0 ? graphic->gameObject().GetComponentInParent<RectMask>() : nullptr;
        Clip(mask != nullptr && mask->enabled() ? mask->clipRect() : nullptr);
        DrawGraphic(*graphic);
    }
    Clip(nullptr);
}

void UiRenderer::Clip(const Rect* rect) {
    // Only noted: the batches recorded from here on carry it, and Draw cuts them with a scissor.
    _clipping = rect != nullptr;
    if (rect != nullptr) {
        _clip = *rect;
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
    if (region == nullptr || sprite->source == Sprite::Source::Blank) {
        Solid(screen, color); // a blank sprite is plain white: the same pixels without a texture read
        return;
    }
    if (image.type() == Image::Type::Sliced && sprite->size.x > 0 && sprite->size.y > 0) {
        Vector4 borderUv =
            sprite->border / Vector4(sprite->size.x, sprite->size.y, sprite->size.x, sprite->size.y);
        Sliced(screen, region->uv, sprite->border * (UnitScale(*rect) * image.borderScale()), borderUv, color,
               region->texture, SolidInside(*sprite));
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
            Rect moved{quad.rect.x + style.shadowOffset.x, quad.rect.y + style.shadowOffset.y,
                       quad.rect.width, quad.rect.height};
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
