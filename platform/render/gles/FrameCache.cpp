/*
 * Reduces what a frame depends on to 64-bit signatures and shows kept copies of the world and the
 * interface instead of drawing them again. The caller compares the signatures and marks a target
 * valid; here that mark is only cleared, on a resize. The layer's cover has a fixed order:
 * BeginCover, Cover for each quad as drawn, EndCover, then CompositeCovered for as many frames as
 * the layer holds. Cover sorts grid cells by what they hold, EndCover joins them into rectangles
 * in one vertex buffer, and CompositeCovered draws ranges of that buffer.
 */
#include "platform/render/gles/FrameCache.h"

#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/gles/DrawList.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Platform::Gles {
namespace {

const char* CompositeFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D uLayer;
in vec2 vUv;
out vec4 fragColor;
void main() {
    fragColor = texture(uLayer, vUv);
}
)";

// Cells of the layer that hold one opaque colour alone are filled with it.
const char* FillFragment = R"(#version 300 es
precision mediump float;
uniform vec4 uColor;
out vec4 fragColor;
void main() {
    fragColor = uColor;
}
)";

// The layer laid on in pieces: rectangles in screen pixels; texel centres land on pixel centres.
const char* PieceVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
uniform vec2 uScreen;
out vec2 vUv;
void main() {
    vUv = aPosition / uScreen;
    gl_Position = vec4(vUv * 2.0 - 1.0, -1.0, 1.0); // the near plane, for the opaque cells laid on first
}
)";

// Spreads every input bit over the whole result. Each step can be undone (a xor with its own
// shifted bits, a product with an odd number), so two different hashes never become equal here.
uint64_t Mix(uint64_t h) {
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ull;
    h ^= h >> 33;
    return h;
}

} // namespace

// Takes eight bytes at a time, copied out because the data need not be aligned. The bytes are
// hashed as they lie in memory, so a type with padding could give different signatures for equal
// values.
void Signature::Add(const void* data, size_t bytes) {
    const auto* p = static_cast<const unsigned char*>(data);
    while (bytes >= 8) {
        uint64_t word;
        std::memcpy(&word, p, 8);
        _hash = (_hash ^ word) * 0x100000001b3ull;
        _hash ^= _hash >> 29;
        p += 8;
        bytes -= 8;
    }
    // The count of leftover bytes goes in front of them: three bytes aa bb cc fold in as 03aabbcc,
    // so they differ from the same bytes after a zero. At most seven are left, so the count still
    // fits in the top byte.
    uint64_t tail = bytes;
    for (size_t i = 0; i < bytes; ++i) {
        tail = (tail << 8) | p[i];
    }
    _hash = (_hash ^ tail) * 0x100000001b3ull;
}

uint64_t Signature::value() const {
    return Mix(_hash);
}

// The size starts at 0 x 0, so the first call makes the storage. `withDepth` is looked at only
// when the size changes: a target has to be bound with the same value each time.
void FrameCache::Target::Bind(int w, int h, bool withDepth) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    if (w != width || h != height) {
        width = w;
        height = h;
        // New storage has undefined contents, so whatever was drawn before no longer counts.
        valid = false;
        StoreRgbaTexture(color, w, h, GL_NEAREST);
        glBindTexture(GL_TEXTURE_2D, 0);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
        if (withDepth) {
            glBindRenderbuffer(GL_RENDERBUFFER, depth);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
            glBindRenderbuffer(GL_RENDERBUFFER, 0);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
        }
    }
    glViewport(0, 0, w, h);
}

FrameCache::FrameCache() : _pieces(PieceVertex, CompositeFragment), _fill(PieceVertex, FillFragment) {
    // glUniform1i sets the program in use, hence Use() first. Unit 0 is the one CompositeCovered
    // binds the layer to.
    _pieces.Use();
    glUniform1i(_pieces.Uniform("uLayer"), 0);
    glUseProgram(0);
    glBindVertexArray(_pieceArray);
    glBindBuffer(GL_ARRAY_BUFFER, _pieceBuffer);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

uint64_t FrameCache::CameraSignature(const Camera& camera, int width, int height) {
    Signature s;
    s.Add(width);
    s.Add(height);
    s.Add(camera.transform().drawnLocalToWorldMatrix());
    s.Add(camera.fieldOfView());
    s.Add(camera.orthographic());
    s.Add(camera.orthographicSize());
    s.Add(camera.nearClipPlane());
    s.Add(camera.farClipPlane());
    return s.value();
}

uint64_t FrameCache::SceneSignature(const DrawList& list, const Camera& camera, int width, int height) {
    Signature s;
    s.Add(CameraSignature(camera, width, height));
    if (const RenderSettings* settings = list.settings) {
        s.Add(settings->skyTopColor);
        s.Add(settings->skyHorizonColor);
        s.Add(settings->drawGround);
        s.Add(settings->groundColor);
        s.Add(settings->groundHeight);
        s.Add(settings->groundCover);
        s.Add(settings->fogStart);
        s.Add(settings->fogEnd);
        s.Add(settings->sunDirection);
        s.Add(settings->ambient);
    }
    for (const MeshRenderer* renderer : list.meshes) {
        const Mesh* mesh = renderer->mesh.get();
        s.Add(mesh != nullptr ? mesh->InstanceId() : 0);
        // The vertex count sits in the low 32 bits and the size of the triangle list in the high
        // ones, so 24 and 36 give 36 * 2^32 + 24. The vertices themselves are not hashed.
        s.Add(mesh != nullptr ? mesh->vertices.size() + (mesh->triangles.size() << 32) : 0);
        s.Add(mesh != nullptr && mesh->matte);
        s.Add(renderer->transform().drawnLocalToWorldMatrix());
        s.Add(renderer->sharedMaterial ? renderer->sharedMaterial->color() : Color::White());
    }
    for (const LineRenderer* line : list.lines) {
        s.Add(line->positions.data(), line->positions.size() * sizeof(Vector3));
        s.Add(line->transform().drawnLocalToWorldMatrix());
        s.Add(line->useWorldSpace);
        s.Add(line->loop);
        s.Add(line->startWidth);
        s.Add(line->endWidth);
        s.Add(line->startColor);
        s.Add(line->endColor);
        s.Add(line->textureTiling);
        if (line->sharedMaterial) {
            s.Add(line->sharedMaterial->color());
            s.Add(line->sharedMaterial->mainTextureOffset());
        }
    }
    // A number never handed out before makes this signature differ from all earlier ones, even
    // with everything else at rest. One system with live particles is enough; empty ones leave the
    // world able to count as still.
    static uint64_t moving = 0;
    for (const ParticleSystem* system : list.particles) {
        if (!system->particles().empty()) {
            s.Add(++moving); // particles move every frame
            break;
        }
    }
    return s.value();
}

// Copies pixel for pixel, so `world` must already have this size. The last bind points both
// reading and drawing back at the window.
void FrameCache::ShowWorld(int width, int height) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, world.framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
}

void FrameCache::BeginCover(int width, int height) {
    _coverWidth = width;
    _coverHeight = height;
    // Rounded up so that a partial cell at the edge counts: 1000 pixels make 63 columns, the last
    // one 8 pixels wide. Cover and EndCover cut such cells off at the window's edge.
    _columns = (width + Cell - 1) / Cell;
    _rows = (height + Cell - 1) / Cell;
    _cells.assign(size_t(_columns) * size_t(_rows), Empty);
    _fillColors.clear();
}

// Marks the cells from c0 up to but not including c1, and rows likewise. An opaque rect from x =
// 20 to 60 touches columns 1 to 3 but spans only column 2 (32 to 48) wholly, so just that one can
// become opaque; 1 and 3 still need blending. Clamping leaves an empty range for a rect off the
// screen.
void FrameCache::Cover(const Rect& rect, bool opaque, const Color& color, bool fills) {
    if (rect.width <= 0 || rect.height <= 0) {
        return;
    }
    const float x1 = rect.x + rect.width, y1 = rect.y + rect.height;
    // Every cell it touches holds something; those inside it wholly are opaque when it is.
    const int c0 = std::max(0, int(std::floor(rect.x / Cell))),
              r0 = std::max(0, int(std::floor(rect.y / Cell)));
    const int c1 = std::min(_columns, int(std::ceil(x1 / Cell))),
              r1 = std::min(_rows, int(std::ceil(y1 / Cell)));
    uint16_t fill = 0;
    if (opaque) {
        auto known = std::find_if(_fillColors.begin(), _fillColors.end(), [&](const Color& c) {
            return c.r == color.r && c.g == color.g && c.b == color.b && c.a == color.a;
        });
        // A colour not seen yet gets the index it is about to have once pushed: the third one
        // becomes 3 + 2 = 5. This is worked out before push_back, which may invalidate `known`.
        fill = uint16_t(Filled + (known - _fillColors.begin()));
        if (known == _fillColors.end()) {
            _fillColors.push_back(color);
        }
    }
    for (int r = r0; r < r1; ++r) {
        for (int c = c0; c < c1; ++c) {
            const float cx0 = float(c * Cell), cy0 = float(r * Cell);
            const float cx1 = float(std::min((c + 1) * Cell, _coverWidth));
            const float cy1 = float(std::min((r + 1) * Cell, _coverHeight));
            const bool whole = opaque && rect.x <= cx0 && rect.y <= cy0 && x1 >= cx1 && y1 >= cy1;
            // The quads come in the order they were drawn into the layer: one over all of the cell,
            // opaque, leaves its colour alone there; anything over that keeps it opaque (copied); else
            // something blended lies over the cell or over part of it.
            uint16_t& cell = _cells[size_t(r) * size_t(_columns) + size_t(c)];
            // The comparison leans on the numbering of Kind: every filled value lies above Opaque.
            // A cell of kind 5 with a translucent quad over it drops to 2, as it is no longer one
            // colour but still hides what is beneath.
            cell = whole            ? (fills ? fill : uint16_t(Opaque))
                   : cell >= Opaque ? uint16_t(Opaque)
                                    : uint16_t(Blended);
        }
    }
}

// Must run after the last Cover and before CompositeCovered, which reads the vertex counts and
// fills set here. The lists are indexed by kind, so the slot for Empty stays unused.
void FrameCache::EndCover() {
    // Runs of equal cells along each row, then runs of equal rows of them, as few rectangles as that
    // gives; the blended ones first, the opaque after them.
    struct Run {
        int c0, c1, r0, r1;
    };
    const size_t kinds = Filled + _fillColors.size();
    std::vector<std::vector<Run>> runs(kinds), open(kinds), rowRuns(kinds);
    for (int r = 0; r < _rows; ++r) {
        for (std::vector<Run>& row : rowRuns) {
            row.clear();
        }
        for (int c = 0; c < _columns;) {
            const uint16_t kind = _cells[size_t(r) * size_t(_columns) + size_t(c)];
            int end = c + 1;
            while (end < _columns && _cells[size_t(r) * size_t(_columns) + size_t(end)] == kind) {
                ++end;
            }
            if (kind != Empty) {
                rowRuns[kind].push_back({c, end, r, r + 1});
            }
            c = end;
        }
        // `open` holds the rectangles that reach down to the row above. A run with the same
        // columns takes over the top row of its match and removes it; what remains in `open` ended
        // there and is finished. Columns 2 to 5 alike in rows 0, 1 and 2 thus become one rectangle
        // with r0 = 0 and r1 = 3.
        for (size_t k = Blended; k < kinds; ++k) {
            std::vector<Run> next;
            for (Run& run : rowRuns[k]) {
                auto same = std::find_if(open[k].begin(), open[k].end(),
                                         [&](const Run& o) { return o.c0 == run.c0 && o.c1 == run.c1; });
                if (same != open[k].end()) {
                    run.r0 = same->r0;
                    open[k].erase(same);
                }
                next.push_back(run);
            }
            runs[k].insert(runs[k].end(), open[k].begin(), open[k].end());
            open[k] = std::move(next);
        }
    }
    _pieceVertices.clear();
    _fills.clear();
    for (size_t k = Blended; k < kinds; ++k) {
        // Rectangles that reach the last row had no later row to finish them.
        runs[k].insert(runs[k].end(), open[k].begin(), open[k].end());
        // Two floats make a vertex. Kinds are written in ascending order, so the blended pieces
        // start at vertex 0 and the opaque ones right after them, which CompositeCovered counts
        // on.
        const GLint first = GLint(_pieceVertices.size() / 2);
        for (const Run& run : runs[k]) {
            const float x0 = float(run.c0 * Cell), y0 = float(run.r0 * Cell);
            const float x1 = float(std::min(run.c1 * Cell, _coverWidth));
            const float y1 = float(std::min(run.r1 * Cell, _coverHeight));
            _pieceVertices.insert(_pieceVertices.end(), {x0, y0, x1, y0, x1, y1, x0, y0, x1, y1, x0, y1});
        }
        const GLsizei count = GLsizei(runs[k].size() * 6);
        // Both counts are set even when zero, so none survives from an earlier cover. A colour
        // that later quads hid everywhere has no pieces and costs no draw call.
        if (k == Blended) {
            _blendedVertices = count;
        } else if (k == Opaque) {
            _opaqueVertices = count;
        } else if (count > 0) {
            _fills.push_back({_fillColors[k - Filled], first, count});
        }
    }
    glBindBuffer(GL_ARRAY_BUFFER, _pieceBuffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(_pieceVertices.size() * sizeof(float)), _pieceVertices.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

// Draws over whichever framebuffer is bound, so the caller binds the window first. The layer must
// have the size given to BeginCover, or its texels would not land on their own pixels.
int FrameCache::CompositeCovered(Part part) {
    if (part == Part::OpaqueFirst) {
        // Depth is written only while the test is enabled, so it is turned on with a comparison
        // that always passes. The pieces lie on the near plane and leave depth 0 behind.
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_ALWAYS);
        glDepthMask(GL_TRUE);
    } else {
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
    }
    _pieces.Use();
    glUniform2f(_pieces.Uniform("uScreen"), float(_coverWidth), float(_coverHeight));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, interface.color);
    glBindVertexArray(_pieceArray);
    int calls = 0;
    if (_blendedVertices > 0 && part != Part::OpaqueFirst) {
        glEnable(GL_BLEND);
        // The layer's colours are already multiplied by their alpha: half-transparent red is
        // stored as (0.5, 0, 0, 0.5) and added to half of what lies beneath. Multiplying by alpha
        // again would darken it.
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDrawArrays(GL_TRIANGLES, 0, _blendedVertices);
        ++calls;
    }
    if (part != Part::Blended) {
        glDisable(GL_BLEND);
        if (_opaqueVertices > 0) {
            glDrawArrays(GL_TRIANGLES, _blendedVertices, _opaqueVertices);
            ++calls;
        }
        if (!_fills.empty()) {
            // Only the program changes: the fills are further ranges of the same vertex array,
            // which is still bound.
            _fill.Use();
            glUniform2f(_fill.Uniform("uScreen"), float(_coverWidth), float(_coverHeight));
            for (const Fill& fill : _fills) {
                glUniform4f(_fill.Uniform("uColor"), fill.color.r, fill.color.g, fill.color.b, fill.color.a);
                glDrawArrays(GL_TRIANGLES, fill.first, fill.count);
                ++calls;
            }
        }
        glEnable(GL_BLEND);
    }
    if (part == Part::OpaqueFirst) {
        glDepthFunc(GL_LEQUAL);
        glDisable(GL_DEPTH_TEST);
    }
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    // Clearing depth obeys the mask too, so leaving it off would keep the next frame's clear from
    // resetting the depth buffer.
    glDepthMask(GL_TRUE);
    return calls;
}

} // namespace Platform::Gles
