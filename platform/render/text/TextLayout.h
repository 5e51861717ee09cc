#pragma once

#include "platform/engine/Math.h"
#include "platform/render/text/SdfFont.h"
#include "platform/ui/Rect.h"
#include "platform/ui/TextAnchor.h"

#include <string_view>
#include <vector>

namespace Platform {

// How text is drawn from the distance field: a fill, an optional outline of `outlineWidth` pixels
// around it and an optional drop shadow (the glyph, grown by the outline, offset and softened).
// Widths are in the pixels of the space the text is laid out in.
struct TextStyle {
    Color fill = Color::White();
    Color outline{0, 0, 0, 0};
    float outlineWidth = 0;
    Color shadow{0, 0, 0, 0};
    Vector2 shadowOffset{0, 0}; // y up
    float shadowSoftness = 0;
};

// How text fits its box: wrapped at spaces, shrunk step by step down to `minPixelSize` while it is too
// large, and at that size cut with an ellipsis ("…") when it still does not fit.
struct TextFit {
    bool wrap = true;
    float minPixelSize = 0; // 0: never shrink
    bool ellipsis = true;
};

// Text placed glyph by glyph: quads in the box's space (y up), with the atlas rectangles to draw them
// with. Anything that draws quads uses it: the interface renderer in screen pixels, or a label in the
// world (lay it out around the origin and map its pixels to world units).
struct TextLayout {
    struct Quad {
        Rect rect;
        Vector4 uv; // u0, v0 (rect's bottom), u1, v1 (rect's top)
    };
    std::vector<Quad> quads;
    float pixelSize = 0; // the size drawn (smaller than asked when shrunk)
    Rect bounds;         // the lines' box (ink may reach a little beyond)
    bool shrunk = false;
    bool cut = false;       // an ellipsis replaced the end
    bool overflows = false; // the text still reaches past its box
};

TextLayout LayoutText(const SdfFont& font, int face, std::string_view utf8, const Rect& box, float pixelSize,
                      TextAnchor alignment, const TextFit& fit = {});

// The distance-field levels of a style at `pixelSize`: where each pass's edge sits and how soft it is,
// in the field's own units. The shader draws coverage = smoothstep(edge - soft, edge + soft, field).
struct SdfEdges {
    float fill = 0.5f;
    float outline = 0.5f;
    float shadow = 0.5f;
    float shadowSoftness = 0;
    float pixel = 0; // one screen pixel
};
SdfEdges EdgesFor(const TextStyle& style, float pixelSize);

} // namespace Platform
