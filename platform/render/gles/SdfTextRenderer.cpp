/*
 * Turns the quads of a text layout into triangles and draws them from a distance field texture,
 * where a level picked per pass decides how far the glyph shape reaches. The constructor fixes the
 * uniform locations and vertex format once; each draw then refills one stream buffer and runs the
 * same vertices through up to three passes that differ only in colour, edge, softness and offset.
 * The font is held by reference, so it must outlive the renderer.
 */
#include "platform/render/gles/SdfTextRenderer.h"

#include "platform/render/gles/FontAtlas.h"

#include <glm/gtc/type_ptr.hpp>

namespace Platform::Gles {
namespace {

const char* Vertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
uniform mat4 uMatrix;
uniform vec2 uOffset;
out vec2 vUv;
void main() {
    vUv = aUv;
    gl_Position = uMatrix * vec4(aPosition + uOffset, 0.0, 1.0);
}
)";

// The ramp follows the field's change per screen pixel, so edges stay smooth at any scale; the
// 1e-3 floor keeps smoothstep's two limits apart where the field is flat. Discarding near-empty
// pixels keeps them from writing depth when the caller has that on.
const char* Fragment = R"(#version 300 es
precision mediump float;
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform vec2 uEdge; // the level of the edge, and its softness
in vec2 vUv;
out vec4 fragColor;
void main() {
    float field = texture(uTexture, vUv).r;
    float soft = max(max(fwidth(field) * 0.75, 1e-3), uEdge.y);
    float coverage = smoothstep(uEdge.x - soft, uEdge.x + soft, field);
    if (coverage * uColor.a < 0.002) discard;
    fragColor = vec4(uColor.rgb, uColor.a * coverage);
}
)";

} // namespace

SdfTextRenderer::SdfTextRenderer(const FontAtlas& font) : _font(font), _program(Vertex, Fragment) {
    _matrix = _program.Uniform("uMatrix");
    _color = _program.Uniform("uColor");
    _edge = _program.Uniform("uEdge");
    _offset = _program.Uniform("uOffset");
    _texture = _program.Uniform("uTexture");
    glGenVertexArrays(1, &_array);
    glGenBuffers(1, &_buffer);
    glBindVertexArray(_array);
    glBindBuffer(GL_ARRAY_BUFFER, _buffer);
    glEnableVertexAttribArray(0);
    // The vertex array records the buffer bound at this call, so the buffer must be bound first.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float),
                          reinterpret_cast<void*>(2 * sizeof(float)));
    glBindVertexArray(0);
}

SdfTextRenderer::~SdfTextRenderer() {
    glDeleteVertexArrays(1, &_array);
    glDeleteBuffers(1, &_buffer);
}

int SdfTextRenderer::Draw(const TextLayout& layout, const TextStyle& style, const Matrix4& clipFromLayout,
                          float pixelsOnScreen) {
    if (layout.quads.empty()) {
        return 0;
    }
    _vertices.clear();
    for (const TextLayout::Quad& quad : layout.quads) {
        const Rect& r = quad.rect;
        const Vector4& uv = quad.uv;
        float x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
        // Two triangles per quad, six vertices of x, y, u, v: 24 floats.
        _vertices.insert(_vertices.end(), {x0, y0, uv.x, uv.y, x1, y0, uv.z, uv.y, x1, y1, uv.z, uv.w,
                                           x0, y0, uv.x, uv.y, x1, y1, uv.z, uv.w, x0, y1, uv.x, uv.w});
    }
    // Widths in screen pixels become layout pixels here.
    TextStyle scaled = style;
    // At 2 screen pixels per layout pixel, a 3 pixel outline becomes 1.5 layout pixels. A scale
    // near zero or below falls back to 1 instead of dividing by it.
    const float perLayout = pixelsOnScreen > 1e-4f ? 1.0f / pixelsOnScreen : 1.0f;
    scaled.outlineWidth *= perLayout;
    scaled.shadowSoftness *= perLayout;
    SdfEdges edges = EdgesFor(scaled, layout.pixelSize);

    glEnable(GL_BLEND);
    // Alpha adds up with its own factors: half-opaque text on a clear target leaves 0.5, not 0.25.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    _program.Use();
    glUniformMatrix4fv(_matrix, 1, GL_FALSE, glm::value_ptr(clipFromLayout));
    glUniform1i(_texture, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _font.texture());
    glBindVertexArray(_array);
    glBindBuffer(GL_ARRAY_BUFFER, _buffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(_vertices.size() * sizeof(float)), _vertices.data(),
                 GL_STREAM_DRAW);
    const auto count = GLsizei(_vertices.size() / 4);
    int calls = 0;
    auto pass = [&](const Color& color, float edge, float soft, Vector2 offset) {
        if (color.a <= 0.002f) {
            return;
        }
        glUniform4f(_color, color.r, color.g, color.b, color.a);
        glUniform2f(_edge, edge, soft);
        glUniform2f(_offset, offset.x, offset.y);
        glDrawArrays(GL_TRIANGLES, 0, count);
        ++calls;
    };
    // Back to front, as each pass blends over the one before.
    pass(style.shadow, edges.shadow, edges.shadowSoftness, style.shadowOffset * perLayout);
    if (style.outlineWidth > 0) {
        pass(style.outline, edges.outline, 0, {0, 0});
    }
    pass(style.fill, edges.fill, 0, {0, 0});
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    return calls;
}

} // namespace Platform::Gles
