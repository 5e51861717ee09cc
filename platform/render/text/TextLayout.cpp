#include "platform/render/text/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace Platform {
namespace {

constexpr char32_t Ellipsis = U'\u2026';

struct Lines {
    std::vector<std::u32string> lines;
    float widest = 0; // baked pixels
};

Lines Break(const SdfFont& font, int face, const std::u32string& text, float maxWidth, bool wrap) {
    Lines out;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(U'\n', start);
        std::u32string paragraph =
            text.substr(start, end == std::u32string::npos ? std::u32string::npos : end - start);
        std::u32string line;
        size_t word = 0;
        while (wrap && word <= paragraph.size()) {
            size_t space = paragraph.find(U' ', word);
            std::u32string next =
                paragraph.substr(word, space == std::u32string::npos ? std::u32string::npos : space - word);
            std::u32string candidate = line.empty() ? next : line + U' ' + next;
            if (!line.empty() && font.Measure(face, candidate) > maxWidth) {
                out.lines.push_back(line);
                line = next;
            } else {
                line = candidate;
            }
            if (space == std::u32string::npos) {
                break;
            }
            word = space + 1;
        }
        if (!wrap) {
            line = paragraph;
        }
        out.lines.push_back(line);
        if (end == std::u32string::npos) {
            break;
        }
        start = end + 1;
    }
    for (const auto& line : out.lines) {
        out.widest = std::max(out.widest, font.Measure(face, line));
    }
    return out;
}

float LineHeight(const SdfFont::Metrics& m) {
    return m.ascent - m.descent + m.lineGap;
}

float BlockHeight(const SdfFont::Metrics& m, size_t lines) {
    return LineHeight(m) * float(lines) - m.lineGap;
}

// The height a box needs for `lines` lines: the last one counts its em only, so that a label whose
// box is as tall as its size still fits one line.
float Needed(const SdfFont::Metrics& m, size_t lines, float scale) {
    return (LineHeight(m) * float(lines - 1) + SdfFont::BakedSize) * scale;
}

// Cuts a line from the end until it and an ellipsis fit `maxWidth`.
std::u32string WithEllipsis(const SdfFont& font, int face, std::u32string line, float maxWidth) {
    while (!line.empty() && font.Measure(face, line + Ellipsis) > maxWidth) {
        line.pop_back();
    }
    while (!line.empty() && line.back() == U' ') {
        line.pop_back();
    }
    return line + Ellipsis;
}

} // namespace

TextLayout LayoutText(const SdfFont& font, int face, std::string_view utf8, const Rect& box, float pixelSize,
                      TextAnchor alignment, const TextFit& fit) {
    TextLayout layout;
    if (pixelSize < 1 || utf8.empty()) {
        layout.pixelSize = pixelSize;
        return layout;
    }
    const SdfFont::Metrics& m = font.metrics(face);
    std::u32string text = SdfFont::DecodeUtf8(utf8);
    // A little slack: a line that is a hair too wide still fits rather than flickering between sizes.
    const float slack = 0.5f;
    float size = pixelSize;
    float minSize = fit.minPixelSize > 0 ? std::min(fit.minPixelSize, pixelSize) : pixelSize;
    Lines lines;
    bool fits = false;
    for (;;) {
        float scale = size / SdfFont::BakedSize;
        lines = Break(font, face, text, box.width / scale, fit.wrap);
        fits = lines.widest * scale <= box.width + slack &&
               Needed(m, lines.lines.size(), scale) <= box.height + slack;
        if (fits || size <= minSize) {
            break;
        }
        size = std::max(minSize, size * 0.92f);
        layout.shrunk = true;
    }
    float scale = size / SdfFont::BakedSize;
    if (!fits && fit.ellipsis) {
        // Keep the lines that fit the box's height (at least one), and cut the last of them.
        size_t keep = 1;
        while (keep < lines.lines.size() && Needed(m, keep + 1, scale) <= box.height + slack) {
            ++keep;
        }
        bool dropped = keep < lines.lines.size();
        lines.lines.resize(keep);
        float maxWidth = box.width / scale;
        for (size_t i = 0; i < lines.lines.size(); ++i) {
            bool last = i + 1 == lines.lines.size();
            if (font.Measure(face, lines.lines[i]) > maxWidth || (last && dropped)) {
                lines.lines[i] = WithEllipsis(font, face, lines.lines[i], maxWidth);
                layout.cut = true;
            }
        }
        lines.widest = 0;
        for (const auto& line : lines.lines) {
            lines.widest = std::max(lines.widest, font.Measure(face, line));
        }
        fits = lines.widest * scale <= box.width + slack;
    }
    layout.pixelSize = size;
    layout.overflows = !fits;

    const float lineHeight = LineHeight(m) * scale;
    const float blockHeight = BlockHeight(m, lines.lines.size()) * scale;
    const int column = int(alignment) % 3; // 0 left, 1 centre, 2 right
    const int row = int(alignment) / 3;    // 0 upper, 1 middle, 2 lower
    float top = row == 0   ? box.y + box.height
                : row == 1 ? box.y + box.height * 0.5f + blockHeight * 0.5f
                           : box.y + blockHeight;
    float widest = lines.widest * scale;
    float left = column == 0   ? box.x
                 : column == 1 ? box.x + (box.width - widest) * 0.5f
                               : box.x + box.width - widest;
    layout.bounds = {left, top - blockHeight, widest, blockHeight};
    for (size_t i = 0; i < lines.lines.size(); ++i) {
        const std::u32string& line = lines.lines[i];
        float width = font.Measure(face, line) * scale;
        float pen = column == 0   ? box.x
                    : column == 1 ? box.x + (box.width - width) * 0.5f
                                  : box.x + box.width - width;
        // Baselines on whole pixels keep small text from shimmering as it moves.
        float baseline = std::round(top - m.ascent * scale - lineHeight * float(i));
        for (size_t c = 0; c < line.size(); ++c) {
            const SdfFont::Glyph& glyph = font.Find(face, line[c]);
            if (glyph.Drawn()) {
                Rect quad{pen + glyph.x0 * scale, baseline - glyph.y1 * scale, (glyph.x1 - glyph.x0) * scale,
                          (glyph.y1 - glyph.y0) * scale};
                // Texture rows run down the glyph: the quad's bottom samples the glyph's last row.
                layout.quads.push_back({quad, {glyph.u0, glyph.v1, glyph.u1, glyph.v0}});
            }
            pen += glyph.advance * scale;
            if (c + 1 < line.size()) {
                pen += font.Kerning(glyph, line[c], font.Find(face, line[c + 1]), line[c + 1]) * scale;
            }
        }
    }
    return layout;
}

SdfEdges EdgesFor(const TextStyle& style, float pixelSize) {
    // One screen pixel in field units at this size.
    const float perPixel = SdfFont::FieldPerPixel * SdfFont::BakedSize / std::max(pixelSize, 1.0f);
    const float lowest = 0.02f; // the field's floor: an outline cannot reach past it
    SdfEdges edges;
    edges.pixel = perPixel;
    edges.outline = std::max(lowest, 0.5f - std::max(style.outlineWidth, 0.0f) * perPixel);
    float grown = style.outline.a > 0 ? edges.outline : edges.fill;
    edges.shadowSoftness = std::max(style.shadowSoftness, 0.0f) * perPixel;
    edges.shadow = std::max(lowest + edges.shadowSoftness, grown);
    return edges;
}

} // namespace Platform
