#include "platform/render/gles/FontAtlas.h"

#include "platform/storage/AtomicFile.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <system_error>

namespace Platform::Gles {
namespace {

// Far above any font the game uses (DejaVu Sans is about 750 KB; big CJK fonts are some 20 MB).
constexpr size_t MaxFontBytes = 64 << 20;

constexpr int AtlasSize = 1024;
constexpr int Padding = 5; // distance field reach beyond the outline, in pixels
constexpr unsigned char OnEdge = 128;
constexpr float DistanceScale = 128.0f / Padding;

std::vector<uint32_t> Codepoints() {
    std::vector<uint32_t> list;
    for (uint32_t c = 32; c < 127; ++c) {
        list.push_back(c);
    }
    for (uint32_t c = 160; c < 256; ++c) {
        list.push_back(c);
    }
    for (uint32_t c : {0x2022u, 0x2026u, 0x2013u, 0x2014u, 0x2018u, 0x2019u, 0x201Cu, 0x201Du, 0x20ACu,
                       0x2190u, 0x2192u, 0x2605u, 0x2713u, 0x2715u, 0x25B6u, 0x221Eu}) {
        list.push_back(c);
    }
    return list;
}

stbtt_fontinfo& Info(std::vector<unsigned char>& storage) {
    return *reinterpret_cast<stbtt_fontinfo*>(storage.data());
}

} // namespace

std::string FontAtlas::DefaultFontFile() {
    if (const char* custom = std::getenv("TOLVANE_FONT"); custom != nullptr && *custom != 0) {
        return custom;
    }
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

FontAtlas::FontAtlas(const std::string& fontFile) {
    // Only a regular file of a font's size: a device or a FIFO named by TOLVANE_FONT is refused at once.
    std::optional<std::vector<std::byte>> bytes;
    try {
        bytes = AtomicFile::ReadAll(fontFile, MaxFontBytes);
    } catch (const std::system_error& error) {
        throw std::runtime_error("cannot read the font: " + std::string(error.what()));
    }
    if (!bytes) {
        throw std::runtime_error("cannot read the font " + fontFile);
    }
    _fontData.resize(bytes->size());
    std::memcpy(_fontData.data(), bytes->data(), bytes->size());
    _info.resize(sizeof(stbtt_fontinfo));
    stbtt_fontinfo& info = Info(_info);
    if (_fontData.empty() ||
        stbtt_InitFont(&info, _fontData.data(), stbtt_GetFontOffsetForIndex(_fontData.data(), 0)) == 0) {
        throw std::runtime_error("not a usable font: " + fontFile);
    }
    _scale = stbtt_ScaleForPixelHeight(&info, BakedSize);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    _ascent = float(ascent) * _scale;
    _descent = float(descent) * _scale;
    _lineGap = float(gap) * _scale;

    std::vector<unsigned char> pixels(size_t(AtlasSize) * AtlasSize, 0);
    // The solid block: a 4x4 corner of full coverage (distance well inside the outline).
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            pixels[size_t(y) * AtlasSize + size_t(x)] = 255;
        }
    }
    _solidU = 2.0f / AtlasSize;
    _solidV = 2.0f / AtlasSize;
    int penX = 6, penY = 0, rowHeight = 6;
    for (uint32_t codepoint : Codepoints()) {
        int glyphIndex = stbtt_FindGlyphIndex(&info, int(codepoint));
        if (glyphIndex == 0 && codepoint != ' ') {
            continue;
        }
        int advance = 0, bearing = 0;
        stbtt_GetGlyphHMetrics(&info, glyphIndex, &advance, &bearing);
        Glyph glyph;
        glyph.advance = float(advance) * _scale;
        int width = 0, height = 0, xoff = 0, yoff = 0;
        unsigned char* sdf = stbtt_GetGlyphSDF(&info, _scale, glyphIndex, Padding, OnEdge, DistanceScale,
                                               &width, &height, &xoff, &yoff);
        if (sdf != nullptr) {
            if (penX + width + 1 > AtlasSize) {
                penX = 0;
                penY += rowHeight + 1;
                rowHeight = 0;
            }
            if (penY + height <= AtlasSize) {
                for (int y = 0; y < height; ++y) {
                    for (int x = 0; x < width; ++x) {
                        pixels[size_t(penY + y) * AtlasSize + size_t(penX + x)] = sdf[y * width + x];
                    }
                }
                glyph.u0 = float(penX) / AtlasSize;
                glyph.v0 = float(penY) / AtlasSize;
                glyph.u1 = float(penX + width) / AtlasSize;
                glyph.v1 = float(penY + height) / AtlasSize;
                glyph.x0 = float(xoff);
                glyph.y0 = float(yoff);
                glyph.x1 = float(xoff + width);
                glyph.y1 = float(yoff + height);
                penX += width + 1;
                rowHeight = std::max(rowHeight, height);
            }
            stbtt_FreeSDF(sdf, nullptr);
        }
        _glyphs[codepoint] = glyph;
    }
    if (auto it = _glyphs.find('?'); it != _glyphs.end()) {
        _fallback = it->second;
    }

    glGenTextures(1, &_texture);
    glBindTexture(GL_TEXTURE_2D, _texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, AtlasSize, AtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE, pixels.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
}

FontAtlas::~FontAtlas() {
    glDeleteTextures(1, &_texture);
}

const FontAtlas::Glyph& FontAtlas::Find(uint32_t codepoint) const {
    auto it = _glyphs.find(codepoint);
    return it != _glyphs.end() ? it->second : _fallback;
}

float FontAtlas::Kerning(uint32_t previous, uint32_t next) const {
    auto& info = const_cast<FontAtlas*>(this)->_info;
    return float(stbtt_GetCodepointKernAdvance(&Info(info), int(previous), int(next))) * _scale;
}

float FontAtlas::Measure(std::u32string_view line) const {
    float width = 0;
    for (size_t i = 0; i < line.size(); ++i) {
        width += Find(line[i]).advance;
        if (i + 1 < line.size()) {
            width += Kerning(line[i], line[i + 1]);
        }
    }
    return width;
}

std::u32string FontAtlas::DecodeUtf8(std::string_view text) {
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

} // namespace Platform::Gles
