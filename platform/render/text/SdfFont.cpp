#include "platform/render/text/SdfFont.h"

#include "platform/storage/AtomicFile.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <system_error>

namespace Platform {
namespace {

constexpr int AtlasWidth = 1024;
constexpr unsigned char OnEdge = 128;
constexpr float DistanceScale = 128.0f / SdfFont::Reach;

const std::vector<uint32_t>& Codepoints() {
    static const std::vector<uint32_t> list = [] {
        std::vector<uint32_t> codes;
        for (uint32_t c = 32; c < 127; ++c) {
            codes.push_back(c);
        }
        for (uint32_t c = 160; c < 256; ++c) {
            codes.push_back(c);
        }
        for (uint32_t c : {0x2022u, 0x2026u, 0x2013u, 0x2014u, 0x2018u, 0x2019u, 0x201Cu, 0x201Du, 0x20ACu,
                           0x2190u, 0x2192u, 0x2605u, 0x2713u, 0x2715u, 0x25B6u, 0x221Eu, 0x00D7u}) {
            codes.push_back(c);
        }
        return codes;
    }();
    return list;
}

} // namespace

struct SdfFont::Face {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    float scale = 1;
    Metrics metrics;
    std::unordered_map<uint32_t, Glyph> glyphs;
    std::unordered_map<uint32_t, int> indices;
};

std::vector<unsigned char> SdfFont::ReadFile(const std::string& file) {
    // Only a regular file of a font's size: a device, a FIFO or a folder named by TOLVANE_FONT is refused
    // at once, never read on and on.
    std::optional<std::vector<std::byte>> bytes;
    try {
        bytes = AtomicFile::ReadAll(file, MaxFileBytes);
    } catch (const std::system_error& error) {
        throw std::runtime_error("cannot read the font: " + std::string(error.what()));
    }
    if (!bytes) {
        throw std::runtime_error("cannot read the font " + file);
    }
    if (bytes->empty()) {
        throw std::runtime_error("not a usable font (an empty file): " + file);
    }
    std::vector<unsigned char> data(bytes->size());
    std::memcpy(data.data(), bytes->data(), bytes->size());
    return data;
}

SdfFont::SdfFont(const std::vector<std::string>& faceFiles, bool bake) {
    if (faceFiles.empty()) {
        throw std::runtime_error("a font needs at least one face");
    }
    for (const std::string& file : faceFiles) {
        auto face = std::make_unique<Face>();
        face->data = ReadFile(file);
        int offset = stbtt_GetFontOffsetForIndex(face->data.data(), 0);
        if (offset < 0 || stbtt_InitFont(&face->info, face->data.data(), offset) == 0) {
            throw std::runtime_error("not a usable font: " + file);
        }
        face->scale = stbtt_ScaleForPixelHeight(&face->info, BakedSize);
        int ascent = 0, descent = 0, gap = 0;
        stbtt_GetFontVMetrics(&face->info, &ascent, &descent, &gap);
        face->metrics = {float(ascent) * face->scale, float(descent) * face->scale, float(gap) * face->scale};
        const int faceNumber = int(_faces.size());
        for (uint32_t codepoint : Codepoints()) {
            int index = stbtt_FindGlyphIndex(&face->info, int(codepoint));
            if (index == 0 && codepoint != ' ') {
                continue;
            }
            int advance = 0, bearing = 0;
            stbtt_GetGlyphHMetrics(&face->info, index, &advance, &bearing);
            Glyph glyph;
            glyph.face = faceNumber;
            glyph.advance = float(advance) * face->scale;
            int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            if (stbtt_IsGlyphEmpty(&face->info, index) == 0) {
                stbtt_GetGlyphBitmapBox(&face->info, index, face->scale, face->scale, &x0, &y0, &x1, &y1);
                if (x1 > x0 && y1 > y0) {
                    glyph.x0 = float(x0 - Reach);
                    glyph.y0 = float(y0 - Reach);
                    glyph.x1 = float(x1 + Reach);
                    glyph.y1 = float(y1 + Reach);
                }
            }
            face->glyphs[codepoint] = glyph;
            face->indices[codepoint] = index;
        }
        _faces.push_back(std::move(face));
    }
    if (bake) {
        Bake();
    }
    for (const auto& face : _faces) {
        if (auto it = face->glyphs.find('?'); it != face->glyphs.end()) {
            _fallback = it->second;
            break;
        }
    }
}

SdfFont::~SdfFont() = default;

void SdfFont::Bake() {
    // Shelves of glyphs, tallest first so that rows waste little; the atlas grows in height as needed.
    struct Item {
        Face* face;
        uint32_t codepoint;
        Glyph* glyph;
    };
    std::vector<Item> items;
    for (auto& face : _faces) {
        for (auto& [codepoint, glyph] : face->glyphs) {
            if (glyph.Drawn()) {
                items.push_back({face.get(), codepoint, &glyph});
            }
        }
    }
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        float ha = a.glyph->y1 - a.glyph->y0, hb = b.glyph->y1 - b.glyph->y0;
        return ha != hb ? ha > hb
                        : (a.glyph->face != b.glyph->face ? a.glyph->face < b.glyph->face
                                                          : a.codepoint < b.codepoint);
    });
    struct Placed {
        int x, y;
    };
    std::vector<Placed> places(items.size());
    int penX = 6, penY = 0, rowHeight = 6; // the first row starts after the solid block
    for (size_t i = 0; i < items.size(); ++i) {
        int width = int(items[i].glyph->x1 - items[i].glyph->x0);
        int height = int(items[i].glyph->y1 - items[i].glyph->y0);
        if (penX + width + 1 > AtlasWidth) {
            penX = 0;
            penY += rowHeight + 1;
            rowHeight = 0;
        }
        places[i] = {penX, penY};
        penX += width + 1;
        rowHeight = std::max(rowHeight, height);
    }
    int height = 64;
    while (height < penY + rowHeight) {
        height *= 2;
    }
    _atlasWidth = AtlasWidth;
    _atlasHeight = height;
    _pixels.assign(size_t(_atlasWidth) * size_t(_atlasHeight), 0);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            _pixels[size_t(y) * size_t(_atlasWidth) + size_t(x)] = 255;
        }
    }
    _solidU = 2.0f / float(_atlasWidth);
    _solidV = 2.0f / float(_atlasHeight);
    for (size_t i = 0; i < items.size(); ++i) {
        Face& face = *items[i].face;
        Glyph& glyph = *items[i].glyph;
        int width = 0, rows = 0, xoff = 0, yoff = 0;
        unsigned char* sdf = stbtt_GetGlyphSDF(&face.info, face.scale, face.indices[items[i].codepoint],
                                               Reach, OnEdge, DistanceScale, &width, &rows, &xoff, &yoff);
        if (sdf == nullptr) {
            glyph = Glyph{0, 0, 0, 0, 0, 0, 0, 0, glyph.advance, glyph.face};
            continue;
        }
        // The field's box is the one measured above; copy what fits of it.
        int expectedWidth = int(glyph.x1 - glyph.x0), expectedRows = int(glyph.y1 - glyph.y0);
        const int stride = width;
        width = std::min(width, expectedWidth);
        int copyRows = std::min(rows, expectedRows);
        const Placed& at = places[i];
        for (int y = 0; y < copyRows; ++y) {
            std::copy_n(sdf + size_t(y) * size_t(stride), width,
                        _pixels.begin() +
                            std::ptrdiff_t(size_t(at.y + y) * size_t(_atlasWidth) + size_t(at.x)));
        }
        stbtt_FreeSDF(sdf, nullptr);
        glyph.x0 = float(xoff);
        glyph.y0 = float(yoff);
        glyph.x1 = float(xoff + expectedWidth);
        glyph.y1 = float(yoff + expectedRows);
        glyph.u0 = float(at.x) / float(_atlasWidth);
        glyph.v0 = float(at.y) / float(_atlasHeight);
        glyph.u1 = float(at.x + expectedWidth) / float(_atlasWidth);
        glyph.v1 = float(at.y + expectedRows) / float(_atlasHeight);
    }
}

const SdfFont::Metrics& SdfFont::metrics(int face) const {
    return _faces[size_t(std::clamp(face, 0, faceCount() - 1))]->metrics;
}

const SdfFont::Glyph& SdfFont::Find(int face, uint32_t codepoint) const {
    face = std::clamp(face, 0, faceCount() - 1);
    if (auto it = _faces[size_t(face)]->glyphs.find(codepoint); it != _faces[size_t(face)]->glyphs.end()) {
        return it->second;
    }
    for (const auto& other : _faces) {
        if (auto it = other->glyphs.find(codepoint); it != other->glyphs.end()) {
            return it->second;
        }
    }
    return _fallback;
}

float SdfFont::Kerning(const Glyph& previous, uint32_t previousCodepoint, const Glyph& next,
                       uint32_t nextCodepoint) const {
    if (previous.face != next.face) {
        return 0;
    }
    Face& face = *_faces[size_t(previous.face)];
    auto a = face.indices.find(previousCodepoint), b = face.indices.find(nextCodepoint);
    if (a == face.indices.end() || b == face.indices.end()) {
        return 0;
    }
    return float(stbtt_GetGlyphKernAdvance(&face.info, a->second, b->second)) * face.scale;
}

float SdfFont::Measure(int face, std::u32string_view line) const {
    float width = 0;
    for (size_t i = 0; i < line.size(); ++i) {
        const Glyph& glyph = Find(face, line[i]);
        width += glyph.advance;
        if (i + 1 < line.size()) {
            width += Kerning(glyph, line[i], Find(face, line[i + 1]), line[i + 1]);
        }
    }
    return width;
}

std::u32string SdfFont::DecodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        auto byte = static_cast<unsigned char>(text[i]);
        uint32_t codepoint = '?';
        size_t length = 1;
        if (byte < 0x80) {
            codepoint = byte;
        } else if ((byte >> 5) == 0x6) {
            length = 2;
            codepoint = byte & 0x1F;
        } else if ((byte >> 4) == 0xE) {
            length = 3;
            codepoint = byte & 0x0F;
        } else if ((byte >> 3) == 0x1E) {
            length = 4;
            codepoint = byte & 0x07;
        } else {
            out.push_back('?'); // a stray continuation byte
            ++i;
            continue;
        }
        if (i + length > text.size()) {
            out.push_back('?');
            break;
        }
        bool valid = true;
        for (size_t k = 1; k < length; ++k) {
            auto next = static_cast<unsigned char>(text[i + k]);
            if ((next >> 6) != 0x2) {
                valid = false;
                break;
            }
            codepoint = (codepoint << 6) | (next & 0x3F);
        }
        if (!valid) {
            out.push_back('?');
            ++i;
            continue;
        }
        out.push_back(codepoint);
        i += length;
    }
    return out;
}

} // namespace Platform
