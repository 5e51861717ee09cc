/*
 * Turns font files into per-face glyph tables and one shared distance-field atlas, then answers
 * layout's questions from those tables. The constructor drives everything: it measures each face's
 * glyphs, fills the atlas from a cached file or by packing and rendering, and last picks the
 * fallback glyph. The rectangles measured first are what packing relies on, and both ways of
 * filling the atlas replace them with final ones carrying texture coordinates. Lookup, kerning and
 * measuring change nothing afterwards and work in baked pixels, with or without an atlas.
 */
#include "platform/render/text/SdfFont.h"

#include "platform/engine/Log.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/CacheFile.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <thread>

namespace Platform {
namespace {

constexpr int AtlasWidth = 1024;
constexpr unsigned char OnEdge = 128;
// Field steps per baked pixel: 128 / 8 = 16. A texel 8 pixels outside the outline comes to 128 - 8
// * 16 = 0, so the field runs out exactly at Reach.
constexpr float DistanceScale = 128.0f / SdfFont::Reach;

// The characters looked for in each face. The order matters too: cache records are written and
// read back in it, and the list is part of the atlas key.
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
                           0x2190u, 0x2192u, 0x2605u, 0x2713u, 0x2715u, 0x25B6u, 0x221Eu}) {
            codes.push_back(c);
        }
        return codes;
    }();
    return list;
}

// A cached atlas (CacheFile's payload): this header, a record per glyph (every face's, in face and then
// code point order), then the pixels. A change to the layout or to how fields are made gets a new
// version, so that old files are made again rather than misread.
constexpr uint32_t CacheVersion = 1;

// Copied to and from the file as raw bytes. Its six fields are four bytes each, so there is no
// padding and the header takes 24 bytes.
struct CacheHeader {
    int32_t width, height;
    float solidU, solidV;
    uint32_t glyphCount;
    uint32_t version;
};

// Also raw bytes, ten four-byte fields or 40 bytes a record. The advance is left out because it is
// read from the font on each load.
struct CacheGlyph {
    uint32_t face, codepoint;
    float u0, v0, u1, v1, x0, y0, x1, y1;
};

} // namespace

struct SdfFont::Face {
    // stb_truetype keeps a pointer into these bytes in `info`, so they must stay unmoved and alive
    // as long as `info` is used. AtlasKey hashes them as well.
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    float scale = 1;
    Metrics metrics;
    std::unordered_map<uint32_t, Glyph> glyphs;
    // The font's own glyph number for each code point in `glyphs`; both baking and kerning ask
    // stb_truetype by that number.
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
    // The stb_truetype calls take a bare pointer with no length, so an empty buffer has to be
    // stopped before it gets to them.
    if (bytes->empty()) {
        throw std::runtime_error("not a usable font (an empty file): " + file);
    }
    std::vector<unsigned char> data(bytes->size());
    std::memcpy(data.data(), bytes->data(), bytes->size());
    return data;
}

SdfFont::SdfFont(const std::vector<std::string>& faceFiles, bool bake,
                 const std::filesystem::path& atlasCache, const std::filesystem::path& shippedAtlas) {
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
            // Index 0 is the font's missing-glyph shape. Such characters are left out of the
            // table, which is what lets Find go on to another face; space is kept in every face
            // regardless.
            if (index == 0 && codepoint != ' ') {
                continue;
            }
            int advance = 0, bearing = 0;
            stbtt_GetGlyphHMetrics(&face->info, index, &advance, &bearing);
            Glyph glyph;
            glyph.face = faceNumber;
            glyph.advance = float(advance) * face->scale;
            int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            // A glyph without an outline, such as a space, keeps an all-zero rectangle: Drawn() is
            // then false, and only its advance counts.
            if (stbtt_IsGlyphEmpty(&face->info, index) == 0) {
                stbtt_GetGlyphBitmapBox(&face->info, index, face->scale, face->scale, &x0, &y0, &x1, &y1);
                if (x1 > x0 && y1 > y0) {
                    // Widened by the same padding the field will have, so Bake can pack before any
                    // field exists. A box from 3 to 25 becomes -5 to 33, 38 texels wide.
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
        // The caller's own cache is tried first and the shipped atlas only if that fails. A failed
        // read changes no member, so the next attempt, or Bake, still starts from the measured
        // rectangles.
        const bool cached = (!atlasCache.empty() && ReadAtlas(atlasCache)) ||
                            (!shippedAtlas.empty() && ReadAtlas(shippedAtlas));
        _atlasFromCache = cached;
        if (!cached) {
            const auto start = std::chrono::steady_clock::now();
            Bake();
            if (!atlasCache.empty()) {
                Log::Info("Font atlas made in {:.0f} ms",
                          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                              .count());
                WriteAtlas(atlasCache);
            }
        }
    }
    // This has to follow the atlas step, because the fallback is a copy and would otherwise miss
    // its texture coordinates. The first face with a '?' supplies it; if none has one, it stays an
    // empty glyph with no advance.
    for (const auto& face : _faces) {
        if (auto it = face->glyphs.find('?'); it != face->glyphs.end()) {
            _fallback = it->second;
            break;
        }
    }
}

// Defined here because destroying the `unique_ptr<Face>` elements needs the complete Face, which
// the header only declares.
SdfFont::~SdfFont() = default;

namespace {

// One glyph's distance field, copied into its place (`atX`, `atY`) of the atlas; the glyph's rectangles
// are set to where it landed. Touches only that place and that glyph, so glyphs may be made at once.
void MakeField(const stbtt_fontinfo& info, float scale, int index, SdfFont::Glyph& glyph, int atX, int atY,
               std::vector<unsigned char>& pixels, int atlasWidth, int atlasHeight) {
    int width = 0, rows = 0, xoff = 0, yoff = 0;
    unsigned char* sdf = stbtt_GetGlyphSDF(&info, scale, index, SdfFont::Reach, OnEdge, DistanceScale, &width,
                                           &rows, &xoff, &yoff);
    // With no field the glyph becomes undrawn, but it keeps its advance and face so that text
    // after it stays where measuring put it.
    if (sdf == nullptr) {
        glyph = SdfFont::Glyph{0, 0, 0, 0, 0, 0, 0, 0, glyph.advance, glyph.face};
        return;
    }
    // The field's box is the one measured when the faces were read; copy what fits of it.
    int expectedWidth = int(glyph.x1 - glyph.x0), expectedRows = int(glyph.y1 - glyph.y0);
    // Rows in stb_truetype's buffer are this far apart even when fewer columns are copied, so the
    // value is saved before `width` is reduced.
    const int stride = width;
    // Limiting the copy to the measured size keeps it inside the place Bake reserved; past that
    // lie neighbours that other threads may be writing.
    width = std::min(width, expectedWidth);
    int copyRows = std::min(rows, expectedRows);
    for (int y = 0; y < copyRows; ++y) {
        std::copy_n(sdf + size_t(y) * size_t(stride), width,
                    pixels.begin() + std::ptrdiff_t(size_t(atY + y) * size_t(atlasWidth) + size_t(atX)));
    }
    stbtt_FreeSDF(sdf, nullptr);
    glyph.x0 = float(xoff);
    glyph.y0 = float(yoff);
    glyph.x1 = float(xoff + expectedWidth);
    glyph.y1 = float(yoff + expectedRows);
    // Texel edges as fractions of the atlas: a glyph 38 wide placed at x = 6 spans u from 6/1024
    // to 44/1024.
    glyph.u0 = float(atX) / float(atlasWidth);
    glyph.v0 = float(atY) / float(atlasHeight);
    glyph.u1 = float(atX + expectedWidth) / float(atlasWidth);
    glyph.v1 = float(atY + expectedRows) / float(atlasHeight);
}

} // namespace

void SdfFont::Bake() {
    // Shelves of glyphs, tallest first so that rows waste little; the atlas grows in height as needed.
    struct Item {
        // These pointers stay valid through the bake because the faces sit behind `unique_ptr` and
        // no glyph is added to or removed from the maps.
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
    // Ties are settled by face and then code point. The maps are walked in no fixed order, so
    // without this the same fonts could give differently arranged atlases.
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
    // The solid block fills texels 0 to 3 both ways; starting at 6 leaves two empty columns beside
    // it, and the row height of 6 keeps the next row below it.
    int penX = 6, penY = 0, rowHeight = 6; // the first row starts after the solid block
    for (size_t i = 0; i < items.size(); ++i) {
        int width = int(items[i].glyph->x1 - items[i].glyph->x0);
        int height = int(items[i].glyph->y1 - items[i].glyph->y0);
        // The extra 1 is an empty column after each glyph. At penX = 980 a width of 43 comes to
        // exactly 1024 and stays; a width of 44 starts a new row, one empty line below the tallest
        // glyph of this one.
        if (penX + width + 1 > AtlasWidth) {
            penX = 0;
            penY += rowHeight + 1;
            rowHeight = 0;
        }
        places[i] = {penX, penY};
        penX += width + 1;
        rowHeight = std::max(rowHeight, height);
    }
    // Doubling from 64 keeps the height a power of two, which ReadAtlas insists on: 300 used rows
    // give a height of 512.
    int height = 64;
    while (height < penY + rowHeight) {
        height *= 2;
    }
    _atlasWidth = AtlasWidth;
    _atlasHeight = height;
    // Zero is the field's value farthest outside an outline, so the gaps between glyphs hold no
    // ink. The buffer must have its full size before the threads start, since they write through
    // iterators into it.
    _pixels.assign(size_t(_atlasWidth) * size_t(_atlasHeight), 0);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            _pixels[size_t(y) * size_t(_atlasWidth) + size_t(x)] = 255;
        }
    }
    // Position 2 is the corner shared by texels 1 and 2, the middle of the block, so linear
    // filtering there blends only texels of 255.
    _solidU = 2.0f / float(_atlasWidth);
    _solidV = 2.0f / float(_atlasHeight);
    // Each glyph's field is its own: they are made on a few threads at once, each glyph written by one of
    // them into its own place, so the atlas is the same whatever the threads' timing.
    std::atomic<size_t> next{0};
    auto makeFields = [&] {
        // The atomic increment hands each index to one thread only; a thread stops once its index
        // is past the last item.
        for (size_t i = next++; i < items.size(); i = next++) {
            const Face& face = *items[i].face;
            MakeField(face.info, face.scale, face.indices.at(items[i].codepoint), *items[i].glyph,
                      places[i].x, places[i].y, _pixels, _atlasWidth, _atlasHeight);
        }
    };
    // `hardware_concurrency` may return 0 when the count is unknown, hence the lower bound. The
    // calling thread is one of the number, so at most three helpers are started.
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    std::vector<std::thread> helpers;
    for (unsigned t = 1; t < threads; ++t) {
        helpers.emplace_back(makeFields);
    }
    makeFields();
    // The helpers use this function's locals by reference, and the caller goes on to read the
    // pixels, so all must finish before returning.
    for (auto& helper : helpers) {
        helper.join();
    }
}

// Needs every face loaded. Anything new that changes the baked result belongs in this hash or in
// CacheVersion, or an outdated atlas would still match.
uint64_t SdfFont::AtlasKey() const {
    CacheFile::Hash hash;
    hash.Add(CacheVersion);
    hash.Add(BakedSize);
    hash.Add(Reach);
    hash.Add(AtlasWidth);
    hash.Add(OnEdge);
    hash.Add(DistanceScale);
    hash.Add(Codepoints().data(), Codepoints().size() * sizeof(uint32_t));
    hash.Add(_faces.size());
    for (const auto& face : _faces) {
        // Hashing each length ahead of its bytes marks where one file ends, so the same bytes
        // split differently between two faces give different input.
        hash.Add(face->data.size());
        hash.Add(face->data.data(), face->data.size());
    }
    return hash.value();
}

// Checks everything before it assigns anything: on false the glyphs, pixels and sizes are as they
// were, and the caller can still bake.
bool SdfFont::ReadAtlas(const std::filesystem::path& file) {
    auto payload = CacheFile::Read(file, "font-atlas", AtlasKey());
    if (!payload) {
        return false;
    }
    auto unusable = [&](const char* why) {
        Log::Warning("The font atlas cache {} is {}; the atlas is made afresh.", file.string(), why);
        return false;
    };
    const auto* data = reinterpret_cast<const unsigned char*>(payload->data());
    const size_t size = payload->size();
    CacheHeader header{};
    if (size < sizeof header) {
        return unusable("cut short");
    }
    std::memcpy(&header, data, sizeof header);
    size_t glyphCount = 0;
    for (const auto& face : _faces) {
        glyphCount += face->glyphs.size();
    }
    // A power of two has one bit set, so 512 & 511 is 0 while 300 & 299 is not. The bounds also
    // limit the pixels to 1024 * 16384 bytes before the two are multiplied.
    const bool sizes = header.version == CacheVersion && header.width == AtlasWidth && header.height >= 64 &&
                       header.height <= 16384 && (header.height & (header.height - 1)) == 0 &&
                       header.glyphCount == glyphCount;
    const size_t pixelCount = sizes ? size_t(header.width) * size_t(header.height) : 0;
    // The length must match exactly, which is why the reads below need no checks of their own.
    // With 414 glyphs and a height of 512 it is 24 + 414 * 40 + 524288 = 540872 bytes.
    if (!sizes || size != sizeof header + glyphCount * sizeof(CacheGlyph) + pixelCount) {
        return unusable("not of this atlas's sizes");
    }
    // Every record names the glyph it belongs to, in the order they are written.
    std::vector<std::pair<Glyph*, CacheGlyph>> records;
    records.reserve(glyphCount);
    const unsigned char* at = data + sizeof header;
    for (size_t faceNumber = 0; faceNumber < _faces.size(); ++faceNumber) {
        Face& face = *_faces[faceNumber];
        for (uint32_t codepoint : Codepoints()) {
            auto glyph = face.glyphs.find(codepoint);
            if (glyph == face.glyphs.end()) {
                continue;
            }
            CacheGlyph record{};
            // Copied out rather than read through a cast pointer, so the bytes need no particular
            // alignment.
            std::memcpy(&record, at, sizeof record);
            at += sizeof record;
            if (record.face != faceNumber || record.codepoint != codepoint) {
                return unusable("of glyphs out of order");
            }
            // Held back until every record has passed; a mismatch halfway would otherwise leave
            // some glyphs with texture coordinates of an atlas that was refused.
            records.emplace_back(&glyph->second, record);
        }
    }
    for (auto& [glyph, record] : records) {
        *glyph = Glyph{record.u0, record.v0, record.u1, record.v1,      record.x0,
                       record.y0, record.x1, record.y1, glyph->advance, glyph->face};
    }
    _atlasWidth = header.width;
    _atlasHeight = header.height;
    _solidU = header.solidU;
    _solidV = header.solidV;
    // After the last record `at` stands on the first pixel.
    _pixels.assign(at, at + pixelCount);
    return true;
}

void SdfFont::WriteAtlas(const std::filesystem::path& file) const {
    CacheHeader header{};
    header.version = CacheVersion;
    header.width = _atlasWidth;
    header.height = _atlasHeight;
    header.solidU = _solidU;
    header.solidV = _solidV;
    std::vector<CacheGlyph> records;
    // Walks the faces and Codepoints() exactly as ReadAtlas does, not the unordered map, since the
    // reader expects each record at its turn.
    for (size_t faceNumber = 0; faceNumber < _faces.size(); ++faceNumber) {
        const Face& face = *_faces[faceNumber];
        for (uint32_t codepoint : Codepoints()) {
            if (auto it = face.glyphs.find(codepoint); it != face.glyphs.end()) {
                const Glyph& g = it->second;
                records.push_back(
                    {uint32_t(faceNumber), codepoint, g.u0, g.v0, g.u1, g.v1, g.x0, g.y0, g.x1, g.y1});
            }
        }
    }
    header.glyphCount = uint32_t(records.size());
    std::vector<std::byte> payload(sizeof header + records.size() * sizeof(CacheGlyph) + _pixels.size());
    std::byte* out = payload.data();
    std::memcpy(out, &header, sizeof header);
    out += sizeof header;
    std::memcpy(out, records.data(), records.size() * sizeof(CacheGlyph));
    out += records.size() * sizeof(CacheGlyph);
    std::memcpy(out, _pixels.data(), _pixels.size());
    CacheFile::Write(file, "font-atlas", AtlasKey(), payload);
}

const SdfFont::Metrics& SdfFont::metrics(int face) const {
    // A face number out of range gets the nearest one, so -1 means face 0. The constructor refuses
    // an empty list, so there is at least one face to clamp to.
    return _faces[size_t(std::clamp(face, 0, faceCount() - 1))]->metrics;
}

// Tries the asked face, then all faces in load order, then the fallback. The result's `face` can
// therefore differ from the one asked for, and Kerning goes by the result's.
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
    // Looked up by code point, not taken from the glyphs: a character drawn as the fallback is in
    // no face's table and so gets no kerning.
    auto a = face.indices.find(previousCodepoint), b = face.indices.find(nextCodepoint);
    if (a == face.indices.end() || b == face.indices.end()) {
        return 0;
    }
    // stb_truetype answers in font units; at a scale of 0.02, -50 units become -1 baked pixel.
    return float(stbtt_GetGlyphKernAdvance(&face.info, a->second, b->second)) * face.scale;
}

// Adds each advance and the kerning between neighbours, so three characters give three advances
// and two kernings. LayoutText moves its pen by the same sums; a change to one needs the other, or
// aligned lines shift.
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
    // Enough for the longest result, as no byte yields more than one character.
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        auto byte = static_cast<unsigned char>(text[i]);
        uint32_t codepoint = '?';
        size_t length = 1;
        if (byte < 0x80) {
            codepoint = byte;
        } else if ((byte >> 5) == 0x6) {
            length = 2;
            // The lead byte gives its low bits and each following byte adds six. For E2 80 A6 the
            // value goes 0x2, 0x80, 0x2026, the ellipsis.
            codepoint = byte & 0x1F;
        } else if ((byte >> 4) == 0xE) {
            length = 3;
            codepoint = byte & 0x0F;
        } else if ((byte >> 3) == 0x1E) {
            length = 4;
            codepoint = byte & 0x07;
        } else {
            // Bytes 0xF8 to 0xFF, which begin no UTF-8 sequence, end up here as well.
            out.push_back('?'); // a stray continuation byte
            ++i;
            continue;
        }
        // Checked before the following bytes are read, so the loop below stays inside the text. A
        // sequence cut off by the end becomes one '?' and ends the decoding.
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
            // Only the lead byte is skipped, so a plain character that interrupted the sequence is
            // still decoded: C3 41 gives '?' and then 'A'.
            ++i;
            continue;
        }
        out.push_back(codepoint);
        i += length;
    }
    return out;
}

} // namespace Platform
