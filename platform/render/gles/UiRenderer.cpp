#include "platform/render/gles/UiRenderer.h"

#include "platform/engine/GameObject.h"
#include "platform/render/gles/FrameCache.h"
#include "platform/render/gles/SpriteBaker.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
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
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out float vKind;
void main() {
    vUv = aUv;
    vColor = aColor;
    vKind = aKind;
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
out vec4 fragColor;
void main() {
    vec4 color = vColor;
#if KIND == 0
    color *= texture(uTexture, vUv);
    if (color.a < 0.002) discard;
#elif KIND == 1
    // Glyphs: the texture holds a distance field; the edge is softened over about one screen pixel.
    float distance = texture(uTexture, vUv).r;
    float width = max(fwidth(distance) * 0.75, 1e-3);
    color.a *= smoothstep(0.5 - width, 0.5 + width, distance);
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

// A plain rectangle over the whole screen at least this opaque is a window's backdrop.
constexpr float BackdropAlpha = 0.3f;

// Whether a sprite is plain white everywhere inside its nine-slice borders: a rounded rectangle whose
// corners fit in its borders.
bool SolidInside(const Sprite& sprite) {
    const Vector4& b = sprite.border;
    return sprite.source == Sprite::Source::Blank ||
           (sprite.source == Sprite::Source::RoundedRect && std::min({b.x, b.y, b.z, b.w}) >= sprite.cornerRadius);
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
    for (size_t i = firstBatch; i < endBatch; ++i) {
        const Batch& batch = _batches[i];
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
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDepthMask(GL_TRUE);
    return int(endBatch - firstBatch);
}

void UiRenderer::Quad(const Rect& rect, const Vector4& uv, const Color& color, Kind kind, GLuint texture) {
    if (color.a <= 0.002f || rect.width <= 0 || rect.height <= 0) {
        return;
    }
    bool layer = false;
    if (kind == Plain) {
        texture = 0;
        const float x1 = rect.x + rect.width, y1 = rect.y + rect.height;
        const bool wholeScreen = rect.x <= 0 && rect.y <= 0 && x1 >= float(_width) && y1 >= float(_height);
        if (wholeScreen && color.a >= 0.999f) {
            // Nothing drawn so far shows through this one.
            _vertices.clear();
            _batches.clear();
            _covered = true;
        }
        // A window's backdrop: the window begins here.
        layer = wholeScreen && color.a >= BackdropAlpha;
    }
    if (layer || _batches.empty() || _batches.back().kind != kind || _batches.back().texture != texture) {
        _batches.push_back({kind, texture, GLint(_vertices.size()), 0});
    }
    if (layer) {
        _layerStart = _batches.size() - 1;
    }
    _batches.back().count += 6;
    const float k = float(kind);
    const float x0 = rect.x, y0 = rect.y, x1 = rect.x + rect.width, y1 = rect.y + rect.height;
    Vertex a{x0, y0, uv.x, uv.y, color.r, color.g, color.b, color.a, k};
    Vertex b{x1, y0, uv.z, uv.y, color.r, color.g, color.b, color.a, k};
    Vertex c{x1, y1, uv.z, uv.w, color.r, color.g, color.b, color.a, k};
    Vertex d{x0, y1, uv.x, uv.w, color.r, color.g, color.b, color.a, k};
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
    float left = borderPixels.x * fitX, right = borderPixels.z * fitX;
    float bottom = borderPixels.y * fitY, top = borderPixels.w * fitY;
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
    if (region == nullptr || sprite->source == Sprite::Source::Blank) {
        Solid(screen, color); // a blank sprite is plain white: the same pixels without a texture read
        return;
    }
    if (image.type() == Image::Type::Sliced && sprite->size.x > 0 && sprite->size.y > 0) {
        Vector4 borderUv =
            sprite->border / Vector4(sprite->size.x, sprite->size.y, sprite->size.x, sprite->size.y);
        Sliced(screen, region->uv, sprite->border * UnitScale(*rect), borderUv, color, region->texture,
               SolidInside(*sprite));
        return;
    }
    Quad(screen, region->uv, color, Textured, region->texture);
}

void UiRenderer::DrawLabel(const Text& text) {
    const RectTransform* rect = text.rectTransform();
    if (rect == nullptr || text.text().empty()) {
        return;
    }
    DrawText(text.text(), rect->screenRect(), float(text.fontSize()) * UnitScale(*rect), text.alignment(),
             text.drawnColor());
}

void UiRenderer::DrawText(std::string_view utf8, const Rect& rect, float pixelSize, TextAnchor alignment,
                          const Color& color) {
    if (color.a <= 0.002f || pixelSize < 1) {
        return;
    }
    const float scale = pixelSize / _font.bakedSize();
    const float maxWidth = rect.width / scale; // in baked pixels
    std::u32string text = FontAtlas::DecodeUtf8(utf8);

    // Lines: explicit breaks, then wrapping at spaces once a line passes the rectangle's width.
    std::vector<std::u32string> lines;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(U'\n', start);
        std::u32string paragraph =
            text.substr(start, end == std::u32string::npos ? std::u32string::npos : end - start);
        std::u32string line;
        size_t word = 0;
        while (word <= paragraph.size()) {
            size_t space = paragraph.find(U' ', word);
            std::u32string next =
                paragraph.substr(word, space == std::u32string::npos ? std::u32string::npos : space - word);
            std::u32string candidate = line.empty() ? next : line + U' ' + next;
            if (!line.empty() && _font.Measure(candidate) > maxWidth) {
                lines.push_back(line);
                line = next;
            } else {
                line = candidate;
            }
            if (space == std::u32string::npos) {
                break;
            }
            word = space + 1;
        }
        lines.push_back(line);
        if (end == std::u32string::npos) {
            break;
        }
        start = end + 1;
    }

    const float lineHeight = (_font.ascent() - _font.descent() + _font.lineGap()) * scale;
    const float blockHeight = lineHeight * float(lines.size()) - _font.lineGap() * scale;
    const int column = int(alignment) % 3; // 0 left, 1 centre, 2 right
    const int row = int(alignment) / 3;    // 0 upper, 1 middle, 2 lower
    float top = row == 0   ? rect.y + rect.height
                : row == 1 ? rect.y + rect.height * 0.5f + blockHeight * 0.5f
                           : rect.y + blockHeight;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::u32string& line = lines[i];
        float width = _font.Measure(line) * scale;
        float pen = column == 0   ? rect.x
                    : column == 1 ? rect.x + (rect.width - width) * 0.5f
                                  : rect.x + rect.width - width;
        float baseline = top - _font.ascent() * scale - lineHeight * float(i);
        for (size_t c = 0; c < line.size(); ++c) {
            const FontAtlas::Glyph& glyph = _font.Find(line[c]);
            if (glyph.x1 > glyph.x0) {
                Rect quad{pen + glyph.x0 * scale, baseline - glyph.y1 * scale, (glyph.x1 - glyph.x0) * scale,
                          (glyph.y1 - glyph.y0) * scale};
                // Texture rows run down the glyph: the quad's bottom samples the glyph's last row.
                Quad(quad, {glyph.u0, glyph.v1, glyph.u1, glyph.v0}, color, Glyph, _font.texture());
            }
            pen += glyph.advance * scale;
            if (c + 1 < line.size()) {
                pen += _font.Kerning(line[c], line[c + 1]) * scale;
            }
        }
    }
}

} // namespace Platform::Gles
