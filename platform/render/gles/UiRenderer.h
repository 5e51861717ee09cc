#pragma once

#include "platform/engine/Math.h"
#include "platform/render/gles/FontAtlas.h"
#include "platform/render/gles/GlObjects.h"
#include "platform/render/gles/GlProgram.h"
#include "platform/render/gles/LabelCache.h"
#include "platform/render/text/FontFaces.h"
#include "platform/render/text/TextLayout.h"
#include "platform/ui/Rect.h"
#include "platform/ui/TextAnchor.h"

#include <array>
#include <optional>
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
// batch of plain rectangles costs no texture read and only glyphs pay for the distance field. Blended
// plain rectangles among sprites join their textured batch, reading a white texel of the sprite page. An
// opaque plain rectangle over the whole screen hides everything recorded before it: that is dropped, the
// rectangle itself is not drawn, and covered() tells the caller to clear the frame to its colour instead
// (a whole screen of pixels fewer) and that the world behind needs no drawing. Smaller opaque plain
// rectangles (a card's middle, a header) hide what lies under them too: they are drawn without blending, what
// was recorded before them is drawn only around them (a backdrop, a shadow), and DrawOccluders() writes them
// into the depth buffer so that the world drawn next skips their pixels. A mask's clip rectangle is recorded
// with the batches it covers and cut by a scissor when they are drawn. While drawing, blending is on (off for
// opaque batches) and depth testing off.
// A label that keeps its look for a few frames is drawn once into the label cache and from then on as one
// textured quad (a sprite of the cache's page) trimmed to its ink; one that changes every frame stays a
// quad per glyph and pass. Needs a current context.
class UiRenderer {
public:
    UiRenderer(FontAtlas& font, SpriteBaker& sprites);
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    void Begin(int width, int height);
    // Ends the recording of a frame (drawing does it when nobody did): of a quad under opaque rectangles
    // recorded after it only the parts around them are kept, since nothing else of it would show. Under
    // a window whose backdrop holds what lies beneath, that is cut only by what lies beneath too.
    void Seal();
    // Whether an opaque plain rectangle recorded since Begin hides the whole screen, and its colour: it
    // is not drawn, the caller clears the frame to it instead.
    bool covered() const { return _covered; }
    const Color& cover() const { return _cover; }
    // The first batch of the topmost window: from its backdrop (a plain rectangle over the whole screen,
    // translucent or not) up. 0 when there is none: then the whole interface counts as one layer.
    size_t layerStart() const { return _layerStart; }
    // Whether that backdrop holds what lies under it still (Image::holdsBehind), and which backdrop it
    // is (an object's instance id; 0 when none holds).
    uint64_t holdingBackdrop() const { return _holdingBackdrop; }
    // The colour (alpha: its opacity) of that backdrop when it is a plain translucent rectangle over
    // the whole screen, unclipped: drawing it is the same as lerping every pixel beneath toward its
    // colour by its alpha (blending commutes with that lerp). None otherwise.
    std::optional<Color> Dim() const;
    // From here on (until Begin) the backdrop is not drawn, and the batches beneath it are drawn
    // dimmed instead (see Dim); the caller dims what it draws beneath them (the clear, the world) too.
    // Does nothing without such a backdrop.
    void SetDimmed(bool dimmed);
    bool dimmed() const { return _dimmed; }
    size_t batchCount() const { return _batches.size(); }
    // What the batches from `firstBatch` on would draw: equal signatures draw equal pixels (with equal
    // textures).
    uint64_t Signature(size_t firstBatch = 0) const;
    // What drawing them costs, about: the area of their quads in screens (1: as much as the whole
    // screen), each weighed by what its pixels cost beside a blended plain one.
    float Cost(size_t firstBatch = 0) const;
    // Calls `visit(rect, opaque, color)` for every quad the batches from `firstBatch` on draw, in the
    // order they draw them: its screen rectangle, whether it covers that rectangle opaquely (a plain
    // opaque quad, unclipped) and its colour (an opaque one's, all of it).
    template <class Visit>
    void ForEachQuad(size_t firstBatch, Visit&& visit) const {
        for (size_t i = firstBatch; i < _batches.size(); ++i) {
            const Batch& batch = _batches[i];
            for (GLint v = DrawnFirst(i); v + 5 < batch.first + batch.count; v += 6) {
                const Vertex& a = _vertices[size_t(v)];
                const Vertex& c = _vertices[size_t(v) + 2];
                visit(Rect{a.x, a.y, c.x - a.x, c.y - a.y}, batch.opaque && !batch.clipped,
                      Color{a.r, a.g, a.b, a.a});
            }
        }
    }
    // Writes the opaque rectangles recorded since Begin into the bound framebuffer's depth buffer, at
    // the near plane and without colour: a world drawn next with depth testing skips the pixels they
    // will cover. `beneathLayerOnly`: only those of the interface beneath the layer (the layer's own
    // opaque cells laid on first keep the world off theirs). Returns the draw calls made.
    int DrawOccluders(bool beneathLayerOnly = false);
    // The rectangles DrawOccluders writes (screen pixels from the bottom left), the largest first: what
    // lies wholly behind one of them is never seen.
    std::vector<Rect> OccluderRects();
    // Draws the batches [firstBatch, endBatch) of what was recorded since Begin (the vertices go up once
    // a frame); returns the draw calls made. `offNear`: not over pixels whose depth is the near plane's
    // (a layer's opaque cells laid on first), the quads being drawn at the near plane, depth tested.
    int Draw(size_t firstBatch, size_t endBatch, bool offNear = false);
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
    // Whether labels that keep their look are drawn from the label cache: on unless TOLVANE_LABEL_CACHE
    // is 0 when the renderer is made.
    void SetLabelCaching(bool on) { _caching = on; }
    bool labelCaching() const { return _caching; }
    const LabelCache& labels() const { return _labels; }

private:
    // Each kind has its own shader; a new kind gets a value here and a branch in the shader source.
    // Mixed is a batch's kind, never a quad's: quads of every kind in one draw, each doing what its own
    // kind does (its vertices carry it), with a sprite and the font bound side by side.
    enum Kind { Textured = 0, Glyph = 1, Plain = 2, Mixed = 3, KindCount = 4 };
    struct Vertex {
        float x, y, u, v, r, g, b, a, kind;
        float edge, soft; // glyphs: the distance-field level drawn and its softness
    };
    struct Batch {
        Kind kind = Plain;
        GLuint texture = 0; // none for plain rectangles; a mixed batch's sprite texture
        GLint first = 0;
        GLsizei count = 0;
        bool clipped = false; // drawn only inside `clip` (screen pixels)
        bool opaque = false;  // plain and opaque: drawn without blending
        Rect clip;
        GLuint font = 0; // a mixed batch's glyph texture
    };
    // An opaque plain quad, unclipped, large enough to be worth keeping the world and a backdrop off.
    struct Occluder {
        size_t quad = 0; // its place in the recording order
        size_t batch = 0;
        float area = 0; // pixels
        Rect rect;
    };
    struct Shader {
        GlProgram program;
        GLint screen = -1;
        GLint dim = -1;
    };
    // The topmost window's backdrop.
    struct Backdrop {
        Color color;
        size_t quad = 0;      // its place in the recording order
        GLsizei vertices = 0; // sealed: its pieces, the first of the layer's first batch
        bool dims = false;    // it may be drawn as a dim of what lies beneath
    };
    // One slot of the ring: a frame's vertices go to the slot drawn longest ago.
    struct Stream {
        GlBuffer buffer;
        GlVertexArray array;
        size_t capacity = 0; // bytes
    };
    static constexpr size_t StreamCount = 3;

    // How a quad of `quad`'s batch may be drawn in the batch `group` (joined by Join): not at all, as
    // one of its own kind, as a sprite beside plain rectangles (one textured shader, no branches) or
    // only in a mixed batch.
    enum class Fit { None, Same, Sprite, Mixed };
    static Fit FitOf(const Batch& group, const Batch& quad);
    static void Join(Batch& group, const Batch& quad);

    // Every quad goes through here: it joins the open batch or starts the next one. Glyphs cut their
    // distance field at `edge` (lower for outlines and shadows), softened over `soft` of it.
    void Quad(const Rect& rect, Vector4 uv, const Color& color, Kind kind, GLuint texture, float edge = 0.5f,
              float soft = 0);
    // Nine cells; those of `plainCells` (bit row * 3 + column from the bottom left, see
    // SpriteBaker::Region) read no texture.
    void Sliced(const Rect& rect, const Vector4& uv, const Vector4& borderPixels, const Vector4& borderUv,
                const Color& color, GLuint texture, uint16_t plainCells);
    void DrawImage(const Image& image);
    // Appends to `out` the parts of the quad whose first vertex is `first` (of `_vertices`) that no
    // occluder from `from` on (of those recorded after it, up to `end`) covers.
    void CutQuad(size_t first, size_t from, size_t end, std::vector<Vertex>& out);
    void DrawLabel(const Text& text);
    // What a label looks like: all that its picture depends on but where its box is.
    struct Look {
        std::string_view text;
        int face = 0;
        Rect box;
        float pixelSize = 0;
        TextAnchor alignment = TextAnchor::UpperLeft;
        TextFit fit;
        TextStyle style;
    };
    // A label from the cache when it is there (or settled enough to be drawn into it), else glyph by glyph.
    void DrawLook(const Look& look);
    uint64_t KeyOf(const Look& look) const;
    // Each pass's quad of each glyph (shadow, outline, fill), trimmed to what it covers, to `emit(rect, uv,
    // color, edge, soft)`.
    template <class Emit>
    void GlyphPasses(const TextLayout& layout, const TextStyle& style, Emit&& emit) const;
    // Makes room for a laid-out label in the cache (under `key`, a picture of `look`), records its drawing
    // there for Seal and draws it from there; false when it does not fit.
    bool CacheLabel(uint64_t key, uint64_t look, const TextLayout& layout, const TextStyle& style,
                    Vector2 origin);
    void DrawCached(const LabelCache::Entry& entry, Vector2 origin);
    // Draws the labels recorded for the cache into its pages (before anything of the frame is drawn).
    void DrawIntoCache();
    static void SetUpStream(Stream& stream);
    // Uploads the recorded vertices into the next stream; the vertex array to draw them with.
    GLuint Upload();
    // Limits the quads recorded next to a screen rectangle (null: the whole screen).
    void Clip(const Rect* rect);
    // Whether a texture is a page of cached labels (premultiplied colours).
    bool IsLabelPage(GLuint texture) const;
    // The first vertex of a batch that is drawn: past the backdrop while dimmed.
    GLint DrawnFirst(size_t batch) const;

    FontAtlas& _font;
    SpriteBaker& _sprites;
    std::array<Shader, KindCount> _shaders;
    // Textured batches: sprites, or cached labels (premultiplied, bit 1), each undimmed or dimmed (bit 0).
    std::array<Shader, 4> _textured;
    Shader _depthOnly; // the occluders' depth
    std::array<Stream, StreamCount> _streams;
    size_t _nextStream = 0;
    std::vector<Vertex> _vertices;
    std::vector<Batch> _batches;
    std::vector<Graphic*> _graphics;
    int _width = 1, _height = 1;
    bool _covered = false;
    Color _cover;
    size_t _layerStart = 0;
    uint64_t _holdingBackdrop = 0;
    Backdrop _backdrop;
    bool _dimmed = false;
    uint64_t _holder = 0; // the image being recorded, when it holds what is behind it
    bool _sealed = false;
    // Sealing's own storage, kept from frame to frame: the quads as cut, the batches they are gathered
    // into (with the rectangle each covers) and each quad's batch.
    struct Group {
        Batch batch;
        Rect bounds;
        float area = 0; // of its quads, in pixels
    };
    std::vector<Vertex> _cut;
    std::vector<Group> _groups;
    std::vector<uint32_t> _quadGroup;
    size_t _uiVertices = 0; // the interface's; the occluders' rectangles follow
    GLsizei _occluderVertices = 0;
    GLsizei _occluderBeneathVertices = 0; // the first of them, those beneath the layer
    std::vector<Occluder> _occluders;
    GLuint _uploaded = 0; // this frame's vertex array, once its vertices went up
    // The label cache, and the labels to draw into it this frame: their glyphs' vertices (in page
    // pixels) and where they go.
    struct Pending {
        size_t page = 0;
        int x = 0, y = 0, width = 0, height = 0; // with the margin, cleared first
        GLint first = 0;
        GLsizei count = 0;
    };
    LabelCache _labels;
    bool _caching = true;
    std::vector<Vertex> _pageVertices;
    std::vector<Pending> _pending;
    Stream _pageStream;
    bool _clipping = false; // the clip of the quads recorded next
    Rect _clip;
};

} // namespace Platform::Gles
