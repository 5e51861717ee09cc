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
#include <cstdlib>
#include <string>

namespace Platform::Gles {
namespace {

const char* UiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aKind;
layout(location = 4) in vec2 aEdge;
uniform vec2 uScreen;
uniform mediump vec4 uDim; // colour, amount: lerped toward (a window's backdrop left undrawn over this)
out vec2 vUv;
out vec4 vColor;
out float vKind;
out vec2 vEdge;
void main() {
    vUv = aUv;
#if KIND == 0 && defined(PREMULTIPLIED)
    // A batch of cached labels, whose texels hold premultiplied colours: so does the colour they are
    // multiplied by (the plain quads that share it read white).
    vColor = vec4(aColor.rgb * aColor.a, aColor.a);
#elif KIND == 0
    // A textured batch dims each pixel after its texture read, the plain quads that share it too.
    vColor = aColor;
#else
    // Where the colour is the vertex's alone it is dimmed here; a texture's pixels are dimmed each.
    vColor = vec4(mix(aColor.rgb, uDim.rgb, aKind < 0.5 ? 0.0 : uDim.a), aColor.a);
#endif
    vKind = aKind;
    vEdge = aEdge;
    // At the near plane: where a depth test is asked for, the interface passes over every depth but
    // the near plane's own (see Draw).
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, -1.0, 1.0);
}
)";

// KIND picks what a pixel does: 0 multiplies by the texture, 1 reads a glyph's distance field, 2 is
// the vertex colour alone (no texture read: large plain layers cost the least a pixel can). Nothing is
// discarded: a blended pixel of no opacity leaves the one under it as it is, and the software renderer
// pays for the test on every pixel. A textured batch is the most common over the flight, so it does no
// more than the multiply: its cached labels are blended as premultiplied colours (PREMULTIPLIED), and
// only under a dim (DIM) is there a dim to work out.
const char* UiFragment = R"(
precision mediump float;
uniform sampler2D uTexture;
uniform sampler2D uFont;
uniform mediump vec4 uDim;
in vec2 vUv;
in vec4 vColor;
in float vKind;
in vec2 vEdge;
out vec4 fragColor;
void main() {
    vec4 color = vColor;
#if KIND == 0
    color *= texture(uTexture, vUv);
#if defined(DIM) && defined(PREMULTIPLIED)
    color.rgb = mix(color.rgb, uDim.rgb * color.a, uDim.a);
#elif defined(DIM)
    color.rgb = mix(color.rgb, uDim.rgb, uDim.a);
#endif
#elif KIND == 1
    // Glyphs: the texture holds a distance field, cut at the vertex's level (lower for outlines and
    // shadows) and softened over the vertex's width (about one screen pixel, more for a soft shadow:
    // known per glyph, so no pixel pays for derivatives).
    float distance = texture(uTexture, vUv).r;
    color.a *= smoothstep(vEdge.x - vEdge.y, vEdge.x + vEdge.y, distance);
#elif KIND == 3
    // Every kind at once, each quad as its own kind draws it: one draw for a whole interface of badges,
    // labels and icons, whose kinds interleave where they overlap.
    if (vKind < 0.5) {
        // A cached label's texels hold premultiplied colours (its vertices say so: vEdge.y is 1): back
        // to plain ones here, after filtering.
        vec4 texel = texture(uTexture, vUv);
        texel.rgb /= mix(1.0, max(texel.a, 1.0 / 255.0), vEdge.y);
        color *= texel;
        color.rgb = mix(color.rgb, uDim.rgb, uDim.a);
    } else if (vKind < 1.5) {
        float distance = texture(uFont, vUv).r;
        color.a *= smoothstep(vEdge.x - vEdge.y, vEdge.x + vEdge.y, distance);
    }
#endif
    fragColor = color;
}
)";

// The occluders' depth: their rectangles at the near plane, no colour.
const char* DepthVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
uniform vec2 uScreen;
void main() {
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, -1.0, 1.0);
}
)";

const char* DepthFragment = R"(#version 300 es
void main() {
}
)";

std::string Defines(int kind, bool premultiplied, bool dim) {
    return "#version 300 es\n#define KIND " + std::to_string(kind) + "\n" +
           (premultiplied ? "#define PREMULTIPLIED 1\n" : "") + (dim ? "#define DIM 1\n" : "");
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
// An opaque plain rectangle of at least this share of the screen is drawn without blending and, unless
// clipped, keeps the world (the largest few) and a backdrop recorded before it off its pixels.
constexpr float OccluderShare = 0.01f;
constexpr size_t WorldOccluders = 8;
// A quad partly under an occluder is cut around it when the occluder covers at least this share of it
// and the quad is at least this many pixels.
constexpr float CutFraction = 0.2f;
constexpr float CutPixels = 2000;
// Quads of different kinds share a mixed batch, when no batch of their own can take them, while it
// covers at most this many pixels: each of its pixels pays for every kind's work (the software renderer
// runs both sides of the shader's branches and loses its fast paths for plain and textured pixels). Over
// the busiest level's flight even 4000 pixels of mixing drew slower than the few more draw calls it
// saved, at both phone sizes, and a mixed batch once made keeps later quads of its kinds from their
// own batches (more calls, not fewer): glyphs and sprites keep their own batches.
constexpr float MixedPixels = 0;
// Blended plain quads join a sprite batch (reading its page's white) up to this share of the screen, as
// does a batch of them that a sprite joins.
constexpr float SpritePlainShare = 0.02f;

// What a pixel of each kind costs, beside a blended plain one (measured on the software renderer).
constexpr float KindCost[] = {1.5f, 2.0f, 1.0f, 2.0f};
constexpr float OpaqueCost = 0.7f;
// A glyph's edge is softened over this many screen pixels of its field, on either side.
constexpr float GlyphSmoothing = 0.9f;

// The nine-slice cells of a sprite that are plain white: as made (SpriteBaker), and the middle of a
// rounded rectangle whose corners fit in its borders.
uint16_t PlainCells(const Sprite& sprite, const SpriteBaker::Region& region) {
    const Vector4& b = sprite.border;
    const bool middle =
        sprite.source == Sprite::Source::Blank || (sprite.source == Sprite::Source::RoundedRect &&
                                                   std::min({b.x, b.y, b.z, b.w}) >= sprite.cornerRadius);
    return uint16_t(region.plainCells | (middle ? 1u << 4 : 0u));
}

} // namespace

UiRenderer::UiRenderer(FontAtlas& font, SpriteBaker& sprites) : _font(font), _sprites(sprites) {
    auto make = [](Shader& shader, int kind, bool premultiplied, bool dim) {
        const std::string defines = Defines(kind, premultiplied, dim);
        shader.program = GlProgram((defines + UiVertex).c_str(), (defines + UiFragment).c_str());
        shader.program.Use();
        shader.screen = shader.program.Uniform("uScreen");
        shader.dim = shader.program.Uniform("uDim");
        glUniform1i(shader.program.Uniform("uTexture"), 0);
        if (kind == Mixed) {
            glUniform1i(shader.program.Uniform("uFont"), 1);
        }
    };
    for (int kind = 0; kind < KindCount; ++kind) {
        if (kind != Textured) {
            make(_shaders[size_t(kind)], kind, false, false);
        }
    }
    for (size_t variant = 0; variant < _textured.size(); ++variant) {
        make(_textured[variant], Textured, (variant & 2) != 0, (variant & 1) != 0);
    }
    _depthOnly.program = GlProgram(DepthVertex, DepthFragment);
    _depthOnly.program.Use();
    _depthOnly.screen = _depthOnly.program.Uniform("uScreen");
    glUseProgram(0);
    for (Stream& stream : _streams) {
        SetUpStream(stream);
    }
    SetUpStream(_pageStream);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    const char* caching = std::getenv("TOLVANE_LABEL_CACHE");
    _caching = caching == nullptr || std::string_view(caching) != "0";
}

void UiRenderer::SetUpStream(Stream& stream) {
    const GLsizei stride = sizeof(Vertex);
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

UiRenderer::~UiRenderer() {}

void UiRenderer::Begin(int width, int height) {
    _width = std::max(width, 1);
    _height = std::max(height, 1);
    _vertices.clear();
    _batches.clear();
    _covered = false;
    _layerStart = 0;
    _holdingBackdrop = 0;
    _holder = 0;
    _backdrop = Backdrop{};
    _dimmed = false;
    _occluders.clear();
    _sealed = false;
    _uiVertices = 0;
    _occluderVertices = 0;
    _uploaded = 0;
    _clipping = false;
    _labels.BeginFrame();
    _pageVertices.clear();
    _pending.clear();
}

uint64_t UiRenderer::Signature(size_t firstBatch) const {
    Gles::Signature s;
    s.Add(_width);
    s.Add(_height);
    s.Add(_dimmed && firstBatch >= _layerStart);
    if (firstBatch == 0 && _covered) {
        s.Add(_cover);
    }
    s.Add(_labels.adds()); // a label drawn into a page may take the texels of one that left it
    if (firstBatch < _batches.size()) {
        const size_t first = size_t(_batches[firstBatch].first);
        const size_t end = size_t(_batches.back().first + _batches.back().count);
        s.Add(_vertices.data() + first, (end - first) * sizeof(Vertex));
    }
    for (size_t i = firstBatch; i < _batches.size(); ++i) {
        s.Add(int(_batches[i].kind));
        s.Add(_batches[i].texture);
        s.Add(_batches[i].font);
        s.Add(_batches[i].count);
        s.Add(_batches[i].clipped);
        if (_batches[i].clipped) {
            s.Add(_batches[i].clip);
        }
    }
    return s.value();
}

float UiRenderer::Cost(size_t firstBatch) const {
    float cost = 0;
    for (size_t i = firstBatch; i < _batches.size(); ++i) {
        const Batch& batch = _batches[i];
        for (GLint v = DrawnFirst(i); v + 5 < batch.first + batch.count; v += 6) {
            const Vertex& a = _vertices[size_t(v)];
            const Vertex& c = _vertices[size_t(v) + 2];
            const float weight = batch.opaque
                                     ? OpaqueCost
                                     : KindCost[batch.kind == Mixed ? size_t(a.kind) : size_t(batch.kind)];
            cost += weight * (c.x - a.x) * (c.y - a.y);
        }
    }
    return cost / (float(_width) * float(_height));
}

bool UiRenderer::IsLabelPage(GLuint texture) const {
    for (size_t page = 0; page < _labels.pageCount(); ++page) {
        if (_labels.texture(page) == texture) {
            return true;
        }
    }
    return false;
}

UiRenderer::Fit UiRenderer::FitOf(const Batch& group, const Batch& quad) {
    if (group.opaque != quad.opaque || group.clipped != quad.clipped ||
        (quad.clipped && !SameRect(group.clip, quad.clip))) {
        return Fit::None;
    }
    if (group.kind == quad.kind && group.texture == quad.texture) {
        return Fit::Same;
    }
    // Opaque quads are plain ones and stay in their own plain batches (drawn without blending, at the
    // least a pixel costs).
    if (quad.opaque) {
        return Fit::None;
    }
    const GLuint sprite = group.kind == Textured || group.kind == Mixed ? group.texture : 0;
    const GLuint font = group.kind == Glyph ? group.texture : group.kind == Mixed ? group.font : 0;
    const bool sprites = group.kind == Textured || group.kind == Plain;
    if (quad.kind == Textured) {
        if (sprite != 0 && sprite != quad.texture) {
            return Fit::None;
        }
        return sprites ? Fit::Sprite : Fit::Mixed;
    }
    if (quad.kind == Glyph) {
        return font == 0 || font == quad.texture ? Fit::Mixed : Fit::None;
    }
    return sprites ? Fit::Sprite : Fit::Mixed;
}

void UiRenderer::Join(Batch& group, const Batch& quad) {
    if (group.kind == quad.kind && group.texture == quad.texture) {
        return;
    }
    // Sprites and plain rectangles: one textured batch, the plain ones reading white.
    if ((group.kind == Plain && quad.kind == Textured) || (group.kind == Textured && quad.kind == Plain)) {
        if (quad.kind == Textured) {
            group.texture = quad.texture;
        }
        group.kind = Textured;
        return;
    }
    if (group.kind != Mixed) {
        const Kind kind = group.kind;
        const GLuint texture = group.texture;
        group.kind = Mixed;
        group.texture = kind == Textured ? texture : 0;
        group.font = kind == Glyph ? texture : 0;
    }
    if (quad.kind == Textured) {
        group.texture = quad.texture;
    } else if (quad.kind == Glyph) {
        group.font = quad.texture;
    }
}

void UiRenderer::Seal() {
    if (_sealed) {
        return;
    }
    _sealed = true;
    const size_t recordedLayerStart = _layerStart;
    DrawIntoCache();
    _cut.clear();
    // Occluders are in recording order. Under a window that holds what lies beneath, the beneath is
    // drawn once and kept while the window changes: only occluders beneath it may cut it.
    size_t beneathEnd = _occluders.size();
    if (_holdingBackdrop != 0) {
        beneathEnd = size_t(std::find_if(_occluders.begin(), _occluders.end(),
                                         [&](const Occluder& o) { return o.batch >= _layerStart; }) -
                            _occluders.begin());
    }
    size_t next = 0; // the first occluder recorded after the quad at hand
    for (Batch& batch : _batches) {
        const size_t first = _cut.size();
        const bool beneath = _holdingBackdrop != 0 && size_t(&batch - _batches.data()) < _layerStart;
        for (GLint v = batch.first; v + 5 < batch.first + batch.count; v += 6) {
            while (next < _occluders.size() && _occluders[next].quad <= size_t(v) / 6) {
                ++next;
            }
            const size_t pieces = _cut.size();
            CutQuad(size_t(v), next, beneath ? beneathEnd : _occluders.size(), _cut);
            if (_backdrop.dims && size_t(v) / 6 == _backdrop.quad) {
                _backdrop.vertices = GLsizei(_cut.size() - pieces);
            }
        }
        batch.first = GLint(first);
        batch.count = GLsizei(_cut.size() - first);
    }

    // Each shader or blending change costs the software renderer about what a good part of the screen
    // does, so quads join the latest batch of their kind when no batch drawn after it overlaps them:
    // painter's order holds wherever it shows. A window's quads stay above its backdrop's batch.
    _groups.clear();
    _quadGroup.clear();
    const float mixedArea = MixedPixels;
    const float spritePlainArea = SpritePlainShare * float(_width) * float(_height);
    size_t floor = 0;
    size_t layerStart = 0;
    for (size_t b = 0; b < _batches.size(); ++b) {
        const Batch& batch = _batches[b];
        if (_layerStart > 0 && b == _layerStart) {
            floor = layerStart = _groups.size();
        }
        for (GLint v = batch.first; v + 5 < batch.first + batch.count; v += 6) {
            const Vertex& a = _cut[size_t(v)];
            const Vertex& c = _cut[size_t(v) + 2];
            const Rect rect{a.x, a.y, c.x - a.x, c.y - a.y};
            // The latest reachable batch of the same kind is best; then one of sprites and plain
            // rectangles together (the plain ones read the page's white: one textured shader, no
            // branches, so the badges' corners and middles go in one draw); a mixed batch last.
            size_t target = _groups.size();
            size_t sprite = _groups.size();
            size_t mixed = _groups.size();
            const float area = rect.width * rect.height;
            for (size_t k = _groups.size(); k-- > floor;) {
                const Group& group = _groups[k];
                const Fit fit = FitOf(group.batch, batch);
                if (fit == Fit::Same) {
                    target = k;
                    break;
                }
                // Plain pixels drawn in a sprite batch pay for a texture read: a few (a badge's middle)
                // are worth the draw call saved, a window's backdrop is not.
                const float plainJoined = batch.kind == Plain ? area : group.area;
                if (fit == Fit::Sprite && sprite == _groups.size() && plainJoined <= spritePlainArea) {
                    sprite = k;
                } else if (fit == Fit::Mixed && mixed == _groups.size() && group.area + area <= mixedArea) {
                    mixed = k;
                }
                if (Overlap(group.bounds, rect)) {
                    break;
                }
            }
            if (target == _groups.size()) {
                target = sprite != _groups.size() ? sprite : mixed;
            }
            if (target == _groups.size()) {
                Group group;
                group.batch = batch;
                group.batch.count = 0;
                group.bounds = rect;
                _groups.push_back(group);
            }
            Group& group = _groups[target];
            Join(group.batch, batch);
            group.area += rect.width * rect.height;
            const float x0 = std::min(group.bounds.x, rect.x), y0 = std::min(group.bounds.y, rect.y);
            const float x1 = std::max(group.bounds.x + group.bounds.width, rect.x + rect.width);
            const float y1 = std::max(group.bounds.y + group.bounds.height, rect.y + rect.height);
            group.bounds = {x0, y0, x1 - x0, y1 - y0};
            group.batch.count += 6;
            _quadGroup.push_back(uint32_t(target));
        }
    }
    _batches.clear();
    GLint offset = 0;
    for (Group& group : _groups) {
        group.batch.first = offset;
        offset += group.batch.count;
        _batches.push_back(group.batch);
        group.batch.count = 0; // counts the quads placed, below
    }
    _layerStart = layerStart;
    _uiVertices = size_t(offset);
    _vertices.resize(_uiVertices);
    for (size_t q = 0; q < _quadGroup.size(); ++q) {
        Batch& placed = _groups[_quadGroup[q]].batch;
        std::copy_n(_cut.begin() + long(q * 6), 6,
                    _vertices.begin() + long(_batches[_quadGroup[q]].first + placed.count));
        placed.count += 6;
    }

    // The largest occluders' rectangles follow, for the world's depth (the small ones save it little).
    const size_t count = std::min(_occluders.size(), WorldOccluders);
    std::partial_sort(_occluders.begin(), _occluders.begin() + long(count), _occluders.end(),
                      [](const Occluder& a, const Occluder& b) { return a.area > b.area; });
    const auto lastBeneath =
        std::stable_partition(_occluders.begin(), _occluders.begin() + long(count),
                              [&](const Occluder& o) { return o.batch < recordedLayerStart; });
    _occluderBeneathVertices = GLsizei((lastBeneath - _occluders.begin()) * 6);
    for (size_t i = 0; i < count; ++i) {
        const Rect& r = _occluders[i].rect;
        Vertex a{r.x, r.y, 0, 0, 0, 0, 0, 1, float(Plain), 0, 0};
        Vertex b = a, c = a, d = a;
        b.x = c.x = r.x + r.width;
        c.y = d.y = r.y + r.height;
        _vertices.insert(_vertices.end(), {a, b, c, a, c, d});
    }
    _occluderVertices = GLsizei(_vertices.size() - _uiVertices);
}

void UiRenderer::CutQuad(size_t first, size_t from, size_t end, std::vector<Vertex>& out) {
    const Vertex& a = _vertices[first];
    const Vertex& c = _vertices[first + 2];
    struct Piece {
        float x0, y0, x1, y1;
    };
    // Small enough for the stack: a quad is cut by its few largest overlaps at most.
    constexpr size_t MaxPieces = 16;
    std::array<Piece, MaxPieces> pieces;
    size_t count = 1;
    pieces[0] = {a.x, a.y, c.x, c.y};
    const float area = (c.x - a.x) * (c.y - a.y);
    for (size_t o = from; o < end && count > 0; ++o) {
        const Rect& r = _occluders[o].rect;
        const float ox0 = r.x, oy0 = r.y, ox1 = r.x + r.width, oy1 = r.y + r.height;
        std::array<Piece, MaxPieces> kept;
        size_t keptCount = 0;
        bool overflow = false;
        for (size_t p = 0; p < count; ++p) {
            const Piece& piece = pieces[p];
            const float ix0 = std::max(piece.x0, ox0), iy0 = std::max(piece.y0, oy0);
            const float ix1 = std::min(piece.x1, ox1), iy1 = std::min(piece.y1, oy1);
            // A piece barely touched, or a small quad only partly covered, is kept whole.
            const float covered = std::max(0.0f, ix1 - ix0) * std::max(0.0f, iy1 - iy0);
            const float pieceArea = (piece.x1 - piece.x0) * (piece.y1 - piece.y0);
            const bool whole = covered >= pieceArea;
            if (covered <= 0 || (!whole && (covered < CutFraction * pieceArea || area < CutPixels))) {
                if (keptCount == MaxPieces) {
                    overflow = true;
                    break;
                }
                kept[keptCount++] = piece;
                continue;
            }
            if (whole) {
                continue;
            }
            // What lies around the covered part: the rows below and above it, then its sides.
            const Piece around[4] = {{piece.x0, piece.y0, piece.x1, iy0},
                                     {piece.x0, iy1, piece.x1, piece.y1},
                                     {piece.x0, iy0, ix0, iy1},
                                     {ix1, iy0, piece.x1, iy1}};
            for (const Piece& part : around) {
                if (part.x1 > part.x0 && part.y1 > part.y0) {
                    if (keptCount == MaxPieces) {
                        overflow = true;
                        break;
                    }
                    kept[keptCount++] = part;
                }
            }
            if (overflow) {
                break;
            }
        }
        if (overflow) {
            break; // cut no further: what is kept covers the quad's visible part still
        }
        pieces = kept;
        count = keptCount;
    }
    // Each piece keeps the quad's colour and maps its own part of the texture.
    const float du = (c.u - a.u) / (c.x - a.x), dv = (c.v - a.v) / (c.y - a.y);
    for (size_t p = 0; p < count; ++p) {
        const Piece& piece = pieces[p];
        Vertex pa = a;
        pa.x = piece.x0;
        pa.y = piece.y0;
        pa.u = a.u + (piece.x0 - a.x) * du;
        pa.v = a.v + (piece.y0 - a.y) * dv;
        Vertex pc = pa;
        pc.x = piece.x1;
        pc.y = piece.y1;
        pc.u = a.u + (piece.x1 - a.x) * du;
        pc.v = a.v + (piece.y1 - a.y) * dv;
        Vertex pb = pa, pd = pa;
        pb.x = pc.x;
        pb.u = pc.u;
        pd.y = pc.y;
        pd.v = pc.v;
        out.insert(out.end(), {pa, pb, pc, pa, pc, pd});
    }
}

int UiRenderer::DrawOccluders(bool beneathLayerOnly) {
    Seal();
    const GLsizei vertices = beneathLayerOnly ? _occluderBeneathVertices : _occluderVertices;
    if (vertices == 0) {
        return 0;
    }
    if (_uploaded == 0) {
        _uploaded = Upload();
    }
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_ALWAYS);
    glDepthMask(GL_TRUE);
    _depthOnly.program.Use();
    glUniform2f(_depthOnly.screen, float(_width), float(_height));
    glBindVertexArray(_uploaded);
    glDrawArrays(GL_TRIANGLES, GLint(_uiVertices), vertices);
    glBindVertexArray(0);
    glDepthFunc(GL_LEQUAL);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    return 1;
}

std::vector<Rect> UiRenderer::OccluderRects() {
    Seal();
    std::vector<Rect> rects;
    for (size_t i = 0; i < size_t(_occluderVertices / 6) && i < _occluders.size(); ++i) {
        rects.push_back(_occluders[i].rect);
    }
    return rects;
}

std::optional<Color> UiRenderer::Dim() const {
    if (!_backdrop.dims || _layerStart == 0) {
        return std::nullopt;
    }
    return _backdrop.color;
}

void UiRenderer::SetDimmed(bool dimmed) {
    Seal();
    _dimmed = dimmed && Dim().has_value() && _layerStart < _batches.size();
}

GLint UiRenderer::DrawnFirst(size_t batch) const {
    const GLint first = _batches[batch].first;
    return _dimmed && batch == _layerStart ? first + _backdrop.vertices : first;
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

int UiRenderer::Draw(size_t firstBatch, size_t endBatch, bool offNear) {
    Seal();
    endBatch = std::min(endBatch, _batches.size());
    if (firstBatch >= endBatch) {
        return 0;
    }
    if (offNear) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // One upload a frame, however many parts of it are drawn.
    if (_uploaded == 0) {
        _uploaded = Upload();
    }
    glBindVertexArray(_uploaded);
    glActiveTexture(GL_TEXTURE0);
    int calls = 0;
    int kind = -1;
    bool dimming = false;
    bool premultiplying = false; // the blending
    bool premultipliedShader = false;
    GLuint texture = 0;
    GLuint font = 0; // on the second unit, for mixed batches
    bool blending = true;
    const Rect* scissor = nullptr; // the clip applied, once a batch had one
    glDisable(GL_SCISSOR_TEST);
    for (size_t i = firstBatch; i < endBatch; ++i) {
        const Batch& batch = _batches[i];
        if (batch.opaque == blending) {
            blending = !batch.opaque;
            blending ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
        }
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
        const bool dim = _dimmed && i < _layerStart;
        const bool premultiplied = batch.kind == Textured && IsLabelPage(batch.texture);
        if (premultiplied != premultiplying) {
            premultiplying = premultiplied;
            glBlendFuncSeparate(premultiplied ? GL_ONE : GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                                GL_ONE_MINUS_SRC_ALPHA);
        }
        if (batch.kind != kind || dim != dimming || premultiplied != premultipliedShader) {
            kind = batch.kind;
            dimming = dim;
            premultipliedShader = premultiplied;
            const Shader& shader = kind == Textured ? _textured[(premultiplied ? 2 : 0) + (dim ? 1 : 0)]
                                                    : _shaders[size_t(kind)];
            shader.program.Use();
            glUniform2f(shader.screen, float(_width), float(_height));
            const Color& c = _backdrop.color;
            glUniform4f(shader.dim, c.r, c.g, c.b, dim ? c.a : 0.0f);
        }
        if (batch.kind == Mixed && batch.font != font) {
            font = batch.font;
            glActiveTexture(GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_2D, font);
            glActiveTexture(GL_TEXTURE0);
        }
        if (batch.kind != Plain && batch.texture != 0 && batch.texture != texture) {
            texture = batch.texture;
            glBindTexture(GL_TEXTURE_2D, texture);
        }
        const GLint first = DrawnFirst(i);
        if (batch.first + batch.count > first) {
            glDrawArrays(GL_TRIANGLES, first, batch.first + batch.count - first);
            ++calls;
        }
    }
    glEnable(GL_BLEND);
    if (premultiplying) {
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    glDisable(GL_SCISSOR_TEST);
    if (offNear) {
        glDisable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
    }
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    if (font != 0) {
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, 0);
        glActiveTexture(GL_TEXTURE0);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    glDepthMask(GL_TRUE);
    return calls;
}

void UiRenderer::Quad(const Rect& rect, Vector4 uv, const Color& color, Kind kind, GLuint texture, float edge,
                      float soft) {
    if (color.a <= 0.002f || rect.width <= 0 || rect.height <= 0) {
        return;
    }
    if (_clipping && !Overlap(rect, _clip)) {
        return; // scrolled out of its mask
    }
    if (!Overlap(rect, {0, 0, float(_width), float(_height)})) {
        // Off the screen (a panel slid out of view): it would cost its vertices and triangle setup,
        // which the software renderer does on this thread, for no pixel.
        return;
    }
    bool layer = false;
    bool opaque = false;
    if (kind == Plain) {
        texture = 0;
        const Vector2 white = SpriteBaker::WhiteUv();
        uv = {white.x, white.y, white.x, white.y};
        // Clipped, a quad covers no more than its clip.
        const Rect shown = _clipping ? Intersection(rect, _clip) : rect;
        const float x1 = shown.x + shown.width, y1 = shown.y + shown.height;
        const bool wholeScreen = shown.x <= 0 && shown.y <= 0 && x1 >= float(_width) && y1 >= float(_height);
        opaque =
            color.a >= 0.999f && shown.width * shown.height >= OccluderShare * float(_width) * float(_height);
        if (wholeScreen && opaque) {
            // Nothing drawn so far shows through this one, nor is it drawn: the frame is cleared to it.
            _vertices.clear();
            _batches.clear();
            _occluders.clear();
            _covered = true;
            _cover = color;
            _layerStart = 0;
            _holdingBackdrop = _holder;
            _backdrop = Backdrop{color, 0, 0, false};
            return;
        }

        // A window's backdrop: the window begins here.
        layer = wholeScreen && color.a >= BackdropAlpha;
    }
    if (layer || _batches.empty() || _batches.back().kind != kind || _batches.back().texture != texture ||
        _batches.back().opaque != opaque || _batches.back().clipped != _clipping ||
        (_clipping && !SameRect(_batches.back().clip, _clip))) {
        Batch batch{kind, texture, GLint(_vertices.size()), 0, _clipping, opaque, Rect{}};
        if (_clipping) {
            batch.clip = _clip;
        }
        _batches.push_back(batch);
    }
    if (layer) {
        _layerStart = _batches.size() - 1;
        _holdingBackdrop = _holder;
        // Plain, translucent, over the whole screen and unclipped: the same as everything beneath
        // lerped toward its colour by its alpha, which the passes beneath may do instead.
        _backdrop = {color, _vertices.size() / 6, 0, !_clipping && !opaque};
    }
    if (opaque && !_clipping) {
        _occluders.push_back({_vertices.size() / 6, _batches.size() - 1, rect.width * rect.height, rect});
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
    Sliced(rect, region->uv, border, borderUv, color, region->texture, PlainCells(*panel, *region));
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
                        const Vector4& borderUv, const Color& color, GLuint texture, uint16_t plainCells) {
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
    // The cells do not overlap: the textured ones go first in one batch, the plain ones after them.
    for (bool plain : {false, true}) {
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 3; ++column) {
                if (((plainCells >> (row * 3 + column)) & 1u) != unsigned(plain)) {
                    continue;
                }
                Rect cell{xs[column], ys[row], xs[column + 1] - xs[column], ys[row + 1] - ys[row]};
                if (plain) {
                    Solid(cell, color);
                } else {
                    Quad(cell, {us[column], vs[row], us[column + 1], vs[row + 1]}, color, Textured, texture);
                }
            }
        }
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
        _holder = 0;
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
    _holder = image.holdsBehind() ? image.InstanceId() : 0;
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
               region->texture, PlainCells(*sprite, *region));
        return;
    }
    Quad(screen, region->uv, color, Textured, region->texture);
}

template <class Emit>
void UiRenderer::GlyphPasses(const TextLayout& layout, const TextStyle& style, Emit&& emit) const {
    const SdfEdges edges = EdgesFor(style, layout.pixelSize);
    // The edge's antialiasing: about a screen pixel of the field (the glyphs are drawn unrotated).
    const float smooth = std::max(edges.pixel * GlyphSmoothing, 1e-3f);
    const float screenPerBaked = layout.pixelSize / SdfFont::BakedSize;
    // A glyph's cell reaches `Reach` baked pixels past its ink, for the widest outline or shadow; a pass
    // is drawn only as far out as its coverage goes (its edge and softness), plus a pixel for filtering.
    auto glyph = [&](const TextLayout::Quad& quad, Vector2 offset, const Color& color, float edge,
                     float soft) {
        const float reach =
            std::clamp((0.5f - edge + soft) / SdfFont::FieldPerPixel + 1.0f, 0.0f, float(SdfFont::Reach));
        const float inset = (float(SdfFont::Reach) - reach) * screenPerBaked;
        const float ix = std::min(inset, quad.rect.width * 0.5f),
                    iy = std::min(inset, quad.rect.height * 0.5f);
        const float fx = ix / quad.rect.width, fy = iy / quad.rect.height;
        const Vector4& uv = quad.uv;
        const float du = uv.z - uv.x, dv = uv.w - uv.y;
        emit(Rect{quad.rect.x + offset.x + ix, quad.rect.y + offset.y + iy, quad.rect.width - 2 * ix,
                  quad.rect.height - 2 * iy},
             Vector4{uv.x + du * fx, uv.y + dv * fy, uv.z - du * fx, uv.w - dv * fy}, color, edge, soft);
    };
    if (style.shadow.a > 0.002f) {
        const float soft = std::max(smooth, edges.shadowSoftness);
        for (const TextLayout::Quad& quad : layout.quads) {
            glyph(quad, style.shadowOffset, style.shadow, edges.shadow, soft);
        }
    }
    if (style.outline.a > 0.002f && style.outlineWidth > 0) {
        for (const TextLayout::Quad& quad : layout.quads) {
            glyph(quad, {0, 0}, style.outline, edges.outline, smooth);
        }
    }
    for (const TextLayout::Quad& quad : layout.quads) {
        glyph(quad, {0, 0}, style.fill, edges.fill, smooth);
    }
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
    Look look;
    look.text = text.text();
    look.face = int(text.face());
    look.box = rect->screenRect();
    look.pixelSize = float(text.fontSize()) * unit;
    look.alignment = text.alignment();
    look.fit.minPixelSize = float(text.minFontSize()) * unit;
    look.fit.ellipsis = text.ellipsis();
    // Outline and shadow fade with the text.
    const float opacity = text.color().a > 1e-4f ? fill.a / text.color().a : 0.0f;
    TextStyle& style = look.style;
    style.fill = fill;
    style.outline = text.outlineColor();
    style.outline.a *= opacity;
    style.outlineWidth = text.outlineWidth() * unit;
    style.shadow = text.shadowColor();
    style.shadow.a *= opacity;
    style.shadowOffset = text.shadowOffset() * unit;
    style.shadowSoftness = text.shadowSoftness() * unit;
    DrawLook(look);
}

void UiRenderer::DrawText(std::string_view utf8, const Rect& rect, float pixelSize, TextAnchor alignment,
                          const Color& color, FontFace face) {
    if (color.a <= 0.002f || pixelSize < 1) {
        return;
    }
    Look look;
    look.text = utf8;
    look.face = int(face);
    look.box = rect;
    look.pixelSize = pixelSize;
    look.alignment = alignment;
    look.style.fill = color;
    DrawLook(look);
}

uint64_t UiRenderer::KeyOf(const Look& look) const {
    Gles::Signature s;
    s.Add(look.text.data(), look.text.size());
    s.Add(look.text.size());
    s.Add(look.face);
    s.Add(look.box.width);
    s.Add(look.box.height);
    s.Add(look.pixelSize);
    s.Add(int(look.alignment));
    s.Add(look.fit.wrap);
    s.Add(look.fit.minPixelSize);
    s.Add(look.fit.ellipsis);
    const TextStyle& style = look.style;
    for (const Color* c : {&style.fill, &style.outline, &style.shadow}) {
        s.Add(c->r);
        s.Add(c->g);
        s.Add(c->b);
        s.Add(c->a);
    }
    s.Add(style.outlineWidth);
    s.Add(style.shadowOffset.x);
    s.Add(style.shadowOffset.y);
    s.Add(style.shadowSoftness);
    s.Add(_font.uploads());
    return s.value();
}

void UiRenderer::DrawLook(const Look& look) {
    const SdfFont& font = _font.font();
    if (!_caching || look.pixelSize < 1) {
        // A label shrunk to nothing (a scale of 0 before it pops up) has no picture worth keeping.
        DrawText(LayoutText(font, look.face, look.text, look.box, look.pixelSize, look.alignment, look.fit),
                 look.style);
        return;
    }
    // A picture lands on the very pixels its glyphs would only where its box falls as far between pixels
    // as it did (lines sit on whole pixels): a label at rest is drawn from a picture made where it is,
    // one that moves (a badge over a plane) from the picture of its look, moved by whole pixels.
    const uint64_t key = KeyOf(look);
    Gles::Signature placed;
    placed.Add(key);
    placed.Add(look.box.x - std::floor(look.box.x));
    placed.Add(look.box.y - std::floor(look.box.y));
    const uint64_t here = placed.value();
    if (const LabelCache::Entry* entry = _labels.Find(here)) {
        DrawCached(*entry, look.box.min());
        return;
    }
    // Drawn from its look's picture, it waits longer for one of its own: a moving label stands still for
    // a frame or two now and then (the game's steps and the frames fall apart), which is no rest.
    const LabelCache::Entry* elsewhere = _labels.FindLook(key);
    const bool lookSettled = _labels.Settled(key, LabelCache::SettleFrames);
    const bool settledHere =
        _labels.Settled(here, elsewhere != nullptr ? LabelCache::RestFrames : LabelCache::SettleFrames);
    if (elsewhere != nullptr && !settledHere) {
        DrawCached(*elsewhere, look.box.min());
        return;
    }
    const TextLayout layout =
        LayoutText(font, look.face, look.text, look.box, look.pixelSize, look.alignment, look.fit);
    if ((settledHere || lookSettled) && CacheLabel(here, key, layout, look.style, look.box.min())) {
        return;
    }
    DrawText(layout, look.style);
}

bool UiRenderer::CacheLabel(uint64_t key, uint64_t look, const TextLayout& layout, const TextStyle& style,
                            Vector2 origin) {
    if (layout.quads.empty()) {
        return false;
    }
    // Its ink in whole screen pixels: the page's texels fall on the screen's pixels.
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    GlyphPasses(layout, style, [&](const Rect& r, const Vector4&, const Color&, float, float) {
        x0 = std::min(x0, r.x);
        y0 = std::min(y0, r.y);
        x1 = std::max(x1, r.x + r.width);
        y1 = std::max(y1, r.y + r.height);
    });
    if (x1 <= x0 || y1 <= y0) {
        return false;
    }
    const Rect ink{std::floor(x0), std::floor(y0), std::ceil(x1) - std::floor(x0),
                   std::ceil(y1) - std::floor(y0)};
    const LabelCache::Entry* entry = _labels.Add(key, look, ink, origin);
    if (entry == nullptr) {
        return false;
    }
    Pending pending;
    pending.page = entry->page;
    pending.x = entry->x - LabelCache::Margin;
    pending.y = entry->y - LabelCache::Margin;
    pending.width = entry->width + 2 * LabelCache::Margin;
    pending.height = entry->height + 2 * LabelCache::Margin;
    pending.first = GLint(_pageVertices.size());
    const float dx = float(entry->x) - ink.x, dy = float(entry->y) - ink.y;
    GlyphPasses(layout, style,
                [&](const Rect& r, const Vector4& uv, const Color& color, float edge, float soft) {
                    const float k = float(Glyph);
                    const float px0 = r.x + dx, py0 = r.y + dy, px1 = px0 + r.width, py1 = py0 + r.height;
                    Vertex a{px0, py0, uv.x, uv.y, color.r, color.g, color.b, color.a, k, edge, soft};
                    Vertex b{px1, py0, uv.z, uv.y, color.r, color.g, color.b, color.a, k, edge, soft};
                    Vertex c{px1, py1, uv.z, uv.w, color.r, color.g, color.b, color.a, k, edge, soft};
                    Vertex d{px0, py1, uv.x, uv.w, color.r, color.g, color.b, color.a, k, edge, soft};
                    _pageVertices.insert(_pageVertices.end(), {a, b, c, a, c, d});
                });
    pending.count = GLsizei(_pageVertices.size()) - pending.first;
    _pending.push_back(pending);
    DrawCached(*entry, origin);
    return true;
}

void UiRenderer::DrawCached(const LabelCache::Entry& entry, Vector2 origin) {
    // Moved by whole pixels from where it was drawn, so that its texels stay on the screen's pixels (the
    // glyph path puts lines on whole pixels too).
    const float dx = std::round(origin.x - entry.origin.x), dy = std::round(origin.y - entry.origin.y);
    constexpr float size = float(LabelCache::PageSize);
    const float u0 = float(entry.x) / size, v0 = float(entry.y) / size;
    const float u1 = float(entry.x + entry.width) / size, v1 = float(entry.y + entry.height) / size;
    Quad({entry.ink.x + dx, entry.ink.y + dy, entry.ink.width, entry.ink.height}, {u0, v0, u1, v1},
         Color::White(), Textured, _labels.texture(entry.page), 0.5f, 1.0f);
}

void UiRenderer::DrawIntoCache() {
    if (_pending.empty()) {
        return;
    }
    GLint framebuffer = 0;
    GLint viewport[4] = {0, 0, 0, 0};
    GLfloat clearColor[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    glGetIntegerv(GL_VIEWPORT, viewport);
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColor);
    const bool depthTest = glIsEnabled(GL_DEPTH_TEST) == GL_TRUE;
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    // Over clear texels this blending leaves premultiplied colours, and the alpha of the passes together.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindBuffer(GL_ARRAY_BUFFER, _pageStream.buffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(_pageVertices.size() * sizeof(Vertex)), _pageVertices.data(),
                 GL_STREAM_DRAW);
    glBindVertexArray(_pageStream.array);
    const Shader& shader = _shaders[Glyph];
    shader.program.Use();
    glUniform2f(shader.screen, float(LabelCache::PageSize), float(LabelCache::PageSize));
    glUniform4f(shader.dim, 0, 0, 0, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _font.texture());
    glViewport(0, 0, LabelCache::PageSize, LabelCache::PageSize);
    glClearColor(0, 0, 0, 0);
    // The labels of one page are cleared, then drawn in one call (they do not overlap).
    for (size_t i = 0; i < _pending.size();) {
        size_t end = i;
        while (end < _pending.size() && _pending[end].page == _pending[i].page) {
            ++end;
        }
        glBindFramebuffer(GL_FRAMEBUFFER, _labels.framebuffer(_pending[i].page));
        glEnable(GL_SCISSOR_TEST);
        for (size_t j = i; j < end; ++j) {
            glScissor(_pending[j].x, _pending[j].y, _pending[j].width, _pending[j].height);
            glClear(GL_COLOR_BUFFER_BIT);
        }
        glDisable(GL_SCISSOR_TEST);
        const GLint first = _pending[i].first;
        glDrawArrays(GL_TRIANGLES, first, _pending[end - 1].first + _pending[end - 1].count - first);
        i = end;
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(framebuffer));
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    glClearColor(clearColor[0], clearColor[1], clearColor[2], clearColor[3]);
    if (depthTest) {
        glEnable(GL_DEPTH_TEST);
    }
    _pending.clear();
    _pageVertices.clear();
}

void UiRenderer::DrawText(const TextLayout& layout, const TextStyle& style) {
    if (layout.quads.empty()) {
        return;
    }
    const GLuint texture = _font.texture();
    GlyphPasses(layout, style,
                [&](const Rect& rect, const Vector4& uv, const Color& color, float edge, float soft) {
                    Quad(rect, uv, color, Glyph, texture, edge, soft);
                });
}

} // namespace Platform::Gles
