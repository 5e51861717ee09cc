#pragma once

#include <GLES3/gl3.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Platform::Gles {

// One font baked once into a texture of signed distance fields (stb_truetype), so that one texture
// draws crisp text at every size. The texture's single channel holds the distance (0.5 on the
// outline); its bottom-left corner is a solid block for untextured quads. Covers Latin-1 and a few
// symbols; other characters draw as '?'.
class FontAtlas {
public:
    struct Glyph {
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0; // texture rectangle
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0; // quad relative to the pen, in baked pixels, y down
        float advance = 0;
    };

    // Throws a runtime error when the font file cannot be read or parsed.
    explicit FontAtlas(const std::string& fontFile);
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    // The standard interface font: DejaVu Sans.
    static std::string DefaultFontFile();

    GLuint texture() const { return _texture; }
    // Pixel height the glyphs were baked at; sizes scale from it.
    float bakedSize() const { return BakedSize; }
    float ascent() const { return _ascent; }
    float descent() const { return _descent; } // negative
    float lineGap() const { return _lineGap; }
    const Glyph& Find(uint32_t codepoint) const;
    float Kerning(uint32_t previous, uint32_t next) const;
    // Texture coordinates of the solid block.
    float solidU() const { return _solidU; }
    float solidV() const { return _solidV; }

    // Width of a single line in baked pixels.
    float Measure(std::u32string_view line) const;
    static std::u32string DecodeUtf8(std::string_view text);

private:
    static constexpr float BakedSize = 40;

    std::vector<unsigned char> _fontData;
    std::vector<unsigned char> _info; // stbtt_fontinfo, kept opaque here
    std::unordered_map<uint32_t, Glyph> _glyphs;
    Glyph _fallback;
    float _scale = 1;
    float _ascent = 0, _descent = 0, _lineGap = 0;
    float _solidU = 0, _solidV = 0;
    GLuint _texture = 0;
};

} // namespace Platform::Gles
