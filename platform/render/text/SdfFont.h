#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Platform {

// Type faces made into one single-channel atlas of signed distance fields (stb_truetype), so that one
// texture draws crisp text at every size, with outlines and soft shadows cut from the same field. No
// graphics API here: the metrics serve layout and measuring anywhere (headless too); the GL back end
// uploads `pixels()`. A texel holds 0.5 on a glyph's outline, rising inwards by `FieldPerPixel` per
// baked pixel. Covers Latin-1 and a few symbols; a character a face lacks comes from the next face
// that has it, else draws as '?'.
class SdfFont {
public:
    // Font files are read whole; a larger file is refused, not read.
    static constexpr size_t MaxFileBytes = 16u << 20;
    // Pixel height glyphs are made at; sizes scale from it.
    static constexpr float BakedSize = 48;
    // How far the field reaches past the outline, in baked pixels: the widest outline or shadow.
    static constexpr int Reach = 8;
    static constexpr float FieldPerPixel = (128.0f / Reach) / 255.0f;

    struct Glyph {
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0; // texture rectangle (v0 is the glyph's top row)
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0; // quad relative to the pen, in baked pixels, y down
        float advance = 0;
        int face = 0;
        bool Drawn() const { return x1 > x0; }
    };
    struct Metrics {
        float ascent = 0, descent = 0, lineGap = 0; // baked pixels; descent is negative
    };

    // Loads the faces in order (face 0 first). `bake` false keeps metrics only (no atlas pixels: quick,
    // for measuring). Throws a runtime error naming the file when one is missing, too large or not a
    // font.
    //
    // Making the atlas is the slow part of a window's start. With `atlasCache`, an atlas that file holds
    // is taken instead when it was made from the same font bytes with the same parameters and reads back
    // whole (its checksum holds), or else one `shippedAtlas` holds (made when the game was built; only
    // read); otherwise the atlas is made and `atlasCache` written afresh. A cache that cannot be read or
    // written costs only the time: the atlas is made as without one.
    explicit SdfFont(const std::vector<std::string>& faceFiles, bool bake = true,
                     const std::filesystem::path& atlasCache = {},
                     const std::filesystem::path& shippedAtlas = {});
    ~SdfFont();
    SdfFont(const SdfFont&) = delete;
    SdfFont& operator=(const SdfFont&) = delete;

    int faceCount() const { return int(_faces.size()); }
    const Metrics& metrics(int face) const;
    const Glyph& Find(int face, uint32_t codepoint) const;
    // Kerning between two glyphs of one face, in baked pixels (0 across faces).
    float Kerning(const Glyph& previous, uint32_t previousCodepoint, const Glyph& next,
                  uint32_t nextCodepoint) const;
    // Width of a single line in baked pixels.
    float Measure(int face, std::u32string_view line) const;

    // The atlas: `atlasWidth` x `atlasHeight` bytes, first row at v = 0; empty without baking.
    const std::vector<unsigned char>& pixels() const { return _pixels; }
    int atlasWidth() const { return _atlasWidth; }
    int atlasHeight() const { return _atlasHeight; }
    // Texture coordinates inside a solid block (full coverage), for untextured quads.
    float solidU() const { return _solidU; }
    float solidV() const { return _solidV; }
    // Whether the atlas came from the cache file rather than being made.
    bool atlasFromCache() const { return _atlasFromCache; }

    static std::u32string DecodeUtf8(std::string_view text);
    // Reads a font file whole, refusing one larger than `MaxFileBytes`.
    static std::vector<unsigned char> ReadFile(const std::string& file);

private:
    struct Face;
    void Bake();
    // What an atlas made from these faces depends on: the font bytes and the making's parameters.
    uint64_t AtlasKey() const;
    bool ReadAtlas(const std::filesystem::path& file);
    void WriteAtlas(const std::filesystem::path& file) const;

    std::vector<std::unique_ptr<Face>> _faces;
    Glyph _fallback;
    std::vector<unsigned char> _pixels;
    int _atlasWidth = 0, _atlasHeight = 0;
    float _solidU = 0, _solidV = 0;
    bool _atlasFromCache = false;
};

} // namespace Platform
