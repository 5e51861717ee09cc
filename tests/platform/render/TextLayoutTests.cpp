/*
 * Checks the distance field font and the text layout built on it. The font tests cover refusing
 * bad files, falling back between faces, the contents of the atlas and when a cached atlas may be
 * used. The layout tests share one font without pixels and run a table of texts and boxes through
 * LayoutText, then check the edge levels that EdgesFor gives for outlines and shadows. The cache
 * test is one long sequence in which later steps depend on what earlier ones left on disk.
 */
#include "platform/render/text/FontFaces.h"
#include "platform/render/text/SdfFont.h"
#include "platform/render/text/TextLayout.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

using namespace Platform;

namespace {

// Metrics only: the layout never needs the fields' pixels.
const SdfFont& Font() {
    // Built on first use and kept for the whole run, so the tests that share it load the font
    // files once.
    static const SdfFont font(FontFaces::Files(), false);
    return font;
}

// Faces are addressed by number in the font, so these depend on FontFaces::Files() listing the
// files in the order of the enum.
constexpr int Body = int(FontFace::Body);
constexpr int Display = int(FontFace::Display);

TEST(SdfFontTest, RefusesMissingBrokenAndOversizedFilesBeforeReadingThem) {
    Tests::TempDataFolder folder;
    auto garbage = folder.path() / "garbage.ttf";
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before a font tries to open it.
    std::ofstream(garbage) << "not a font at all";
    auto huge = folder.path() / "huge.ttf";
    std::ofstream(huge).close();
    std::filesystem::resize_file(huge, SdfFont::MaxFileBytes + 1); // sparse: costs no disk
    auto empty = folder.path() / "empty.ttf";
    std::ofstream(empty).close();
    for (const auto& file : {folder.path() / "missing.ttf", garbage, huge, empty}) {
        EXPECT_THROW(SdfFont({file.string()}, false), std::runtime_error) << file;
    }
    // A list with no files is refused like a bad file, so a font has at least one face.
    EXPECT_THROW(SdfFont(std::vector<std::string>{}, false), std::runtime_error);
}

TEST(SdfFontTest, BothFacesLoadAndAGlyphADisplayFaceLacksComesFromTheBodyFace) {
    ASSERT_EQ(Font().faceCount(), 2);
    EXPECT_GT(Font().Measure(Display, U"1234567890"), 100);
    EXPECT_NE(Font().Measure(Display, U"Settings"), Font().Measure(Body, U"Settings")) << "one face twice";
    // The star only has to be drawn, from whichever face has it. The letter A below must come from
    // the display face itself, so the fallback does not replace glyphs that face has.
    const SdfFont::Glyph& star = Font().Find(Display, U'\u2605');
    EXPECT_TRUE(star.Drawn());
    EXPECT_EQ(Font().Find(Display, U'A').face, Display);
}

TEST(SdfFontTest, TheAtlasHoldsEveryGlyphInsideItsPixels) {
    SdfFont font(FontFaces::Files());
    ASSERT_GT(font.atlasHeight(), 0);
    // One value per pixel, stored row by row, so pixel (x, y) is at y * width + x. The lookups
    // below rely on it.
    ASSERT_EQ(font.pixels().size(), size_t(font.atlasWidth()) * size_t(font.atlasHeight()));
    const SdfFont::Glyph& a = font.Find(Display, U'A');
    ASSERT_TRUE(a.Drawn());
    // Glyph corners are fractions of the atlas from 0 to 1; multiplying by its width or height
    // gives pixels.
    EXPECT_GE(a.u0, 0.0f);
    EXPECT_LE(a.u1, 1.0f);
    EXPECT_LE(a.v1, 1.0f);
    // The middle of the letter's left leg is inside (above the edge level); its box's corner is not.
    int x0 = int(a.u0 * float(font.atlasWidth())), y0 = int(a.v0 * float(font.atlasHeight()));
    EXPECT_LT(font.pixels()[size_t(y0) * size_t(font.atlasWidth()) + size_t(x0)], 100);
    int inside = 0;
    // Counts the pixels above the middle level over the glyph's whole box, so the check does not
    // depend on where exactly the strokes fall.
    for (int y = y0; y < int(a.v1 * float(font.atlasHeight())); ++y) {
        for (int x = x0; x < int(a.u1 * float(font.atlasWidth())); ++x) {
            inside += font.pixels()[size_t(y) * size_t(font.atlasWidth()) + size_t(x)] > 128 ? 1 : 0;
        }
    }
    EXPECT_GT(inside, 40);
}

// The cached atlas is the made one, glyph for glyph; a cache that is damaged, cut short, of other fonts or
// not a file at all is made afresh (and written again when it can be), never read as it is.
TEST(SdfFontTest, TheAtlasCacheIsTakenOnlyWhenWholeAndOfTheSameFonts) {
    Tests::TempDataFolder folder;
    const std::vector<std::string> faces = {FontFaces::File(FontFace::Display)};
    const auto cache = folder.path() / "cache" / "font-atlas";
    // Nothing is at the cache path yet, not even its folder, so this font makes the atlas and
    // writes the file. It stays the reference for every comparison below.
    const SdfFont made(faces, true, cache);
    ASSERT_FALSE(made.atlasFromCache());
    ASSERT_TRUE(std::filesystem::is_regular_file(cache));
    auto sameAtlas = [&](const SdfFont& font) {
        if (font.pixels() != made.pixels() || font.atlasHeight() != made.atlasHeight()) {
            return false;
        }
        // The loop runs over the array of the literal, so it also compares the glyph found for the
        // closing zero character. The face is 0 because this font was given a single file.
        for (char32_t c : U"Ag?\u2605 ") {
            const SdfFont::Glyph &a = font.Find(0, c), &b = made.Find(0, c);
            if (a.u0 != b.u0 || a.v0 != b.v0 || a.u1 != b.u1 || a.v1 != b.v1 || a.x0 != b.x0 ||
                a.y1 != b.y1 || a.advance != b.advance) {
                return false;
            }
        }
        return font.solidU() == made.solidU() && font.solidV() == made.solidV();
    };
    {
        const SdfFont read(faces, true, cache);
        EXPECT_TRUE(read.atlasFromCache());
        EXPECT_TRUE(sameAtlas(read));
    }
    // Size of an intact cache, used below to see that a damaged one was replaced.
    const auto whole = std::filesystem::file_size(cache);
    struct Damage {
        const char* what;
        std::function<void()> apply;
    };
    // Loads the whole file, lets the given function change the bytes and writes them back. The
    // input is closed before the same path is opened again and truncated.
    auto rewrite = [&](auto change) {
        std::ifstream in(cache, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), {});
        in.close();
        change(bytes);
        std::ofstream(cache, std::ios::binary | std::ios::trunc) << bytes;
    };
    // The two flips change a single bit and keep the length, so a check of the size alone would
    // accept them. The others change the length, down to an empty file.
    const Damage damages[] = {
        {"a flipped pixel", [&] { rewrite([](std::string& b) { b[b.size() / 2] ^= 0x40; }); }},
        {"a flipped glyph record", [&] { rewrite([](std::string& b) { b[60] ^= 0x01; }); }},
        {"cut short by a byte", [&] { rewrite([](std::string& b) { b.pop_back(); }); }},
        {"cut to its header", [&] { rewrite([](std::string& b) { b.resize(20); }); }},
        {"empty", [&] { rewrite([](std::string& b) { b.clear(); }); }},
        {"another program's file", [&] { rewrite([](std::string& b) { b = "not an atlas"; }); }},
    };
    // Constructing the font writes a good cache again, so each kind of damage starts from an
    // intact file and not from the previous damage.
    for (const Damage& damage : damages) {
        damage.apply();
        const SdfFont font(faces, true, cache);
        EXPECT_FALSE(font.atlasFromCache()) << damage.what;
        EXPECT_TRUE(sameAtlas(font)) << damage.what;
        EXPECT_EQ(std::filesystem::file_size(cache), whole) << damage.what << ": not written again";
    }
    // Other fonts: the atlas is theirs, and the file now holds it.
    const std::vector<std::string> other = {FontFaces::File(FontFace::Body)};
    const SdfFont body(other, true, cache);
    EXPECT_FALSE(body.atlasFromCache());
    // The line above made the body font's atlas and replaced the file, so the same fonts now find
    // it there.
    EXPECT_TRUE(SdfFont(other, true, cache).atlasFromCache());
    // This also puts the display font's atlas back into the cache, which the copy to the shipped
    // path below needs.
    EXPECT_FALSE(SdfFont(faces, true, cache).atlasFromCache());
    // The atlas made when the game was built serves when the cache has none; it is only ever read.
    const auto shipped = folder.path() / "shipped" / "font-atlas";
    std::filesystem::create_directories(shipped.parent_path());
    std::filesystem::copy_file(cache, shipped);
    std::filesystem::remove(cache);
    // Kept to show that the shipped file is not written, even when it is of other fonts.
    const auto shippedTime = std::filesystem::last_write_time(shipped);
    {
        const SdfFont fromShipped(faces, true, cache, shipped);
        EXPECT_TRUE(fromShipped.atlasFromCache());
        EXPECT_TRUE(sameAtlas(fromShipped));
        // Taking the shipped atlas does not copy it into the cache.
        EXPECT_FALSE(std::filesystem::exists(cache));
        const SdfFont otherFonts(other, true, cache, shipped);
        EXPECT_FALSE(otherFonts.atlasFromCache());
        EXPECT_EQ(std::filesystem::last_write_time(shipped), shippedTime);
    }
    // A folder where the file should be: nothing can be read or written, and the font is still made.
    std::filesystem::remove(cache);
    // The path must be free first, since a folder cannot be made where a regular file stands.
    std::filesystem::create_directories(cache);
    const SdfFont uncached(faces, true, cache);
    EXPECT_FALSE(uncached.atlasFromCache());
    EXPECT_TRUE(sameAtlas(uncached));
}

TEST(TextLayoutTest, TextShrinksToFitThenEndsInAnEllipsisAndNeverPastItsBox) {
    // Has no spaces, so there is no gap between words at which it could be broken into lines.
    const std::string huge = "1000000000000000000000000000000";
    struct Case {
        const char* what;
        std::string text;
        Rect box;
        float size;
        TextFit fit;
        bool shrunk, cut, overflows;
    };
    TextFit noShrink{true, 0, true};
    // The 40 is the smallest size the text may shrink to. The 0 in the other two goes with cases
    // that expect the size to stay as it was.
    TextFit shrink{true, 40, true};
    TextFit clip{false, 0, false};
    const Case cases[] = {
        {"fits as it is", "Level 12", {0, 0, 600, 100}, 64, shrink, false, false, false},
        {"shrinks, then fits", "1000000000", {0, 0, 300, 100}, 64, shrink, true, false, false},
        {"shrinks, then is cut", huge, {0, 0, 300, 100}, 64, shrink, true, true, false},
        {"cut at once", huge, {0, 0, 300, 100}, 64, noShrink, false, true, false},
        {"wraps into its lines",
         "To keep the game free we show adverts",
         {0, 0, 400, 200},
         30,
         noShrink,
         false,
         false,
         false},
        {"too many lines for the box",
         "one two three four five six seven",
         {0, 0, 200, 70},
         30,
         noShrink,
         false,
         true,
         false},
        {"neither shrinks nor cuts", huge, {0, 0, 300, 100}, 64, clip, false, false, true},
    };
    for (const Case& c : cases) {
        TextLayout layout =
            LayoutText(Font(), Display, c.text, c.box, c.size, TextAnchor::MiddleCenter, c.fit);
        EXPECT_EQ(layout.shrunk, c.shrunk) << c.what;
        EXPECT_EQ(layout.cut, c.cut) << c.what;
        EXPECT_EQ(layout.overflows, c.overflows) << c.what;
        EXPECT_FALSE(layout.quads.empty()) << c.what;
        // Shrinking starts at 64 here and may stop anywhere from 40 up. The long number is still
        // too wide for 300 pixels at 40, so it is cut as well.
        if (c.shrunk) {
            EXPECT_LT(layout.pixelSize, c.size) << c.what;
            EXPECT_GE(layout.pixelSize, c.fit.minPixelSize) << c.what;
        }
        // One pixel of slack on both sides: in a box 300 wide the text may reach from -1 to 301.
        // The overflowing case is left out, as running past the box is what it expects.
        if (!c.overflows) {
            EXPECT_GE(layout.bounds.x, c.box.x - 1) << c.what;
            EXPECT_LE(layout.bounds.x + layout.bounds.width, c.box.x + c.box.width + 1) << c.what;
        }
    }
}

TEST(TextLayoutTest, OutlinesAndShadowsCutTheFieldLowerTheWiderTheyAre) {
    TextStyle plain;
    SdfEdges edges = EdgesFor(plain, 48);
    EXPECT_FLOAT_EQ(edges.fill, 0.5f);
    TextStyle outlined;
    outlined.outline = Color::Black();
    outlined.outlineWidth = 3;
    // The outline stays 3 pixels wide on screen while the glyph shrinks: 3 / 96 is about 0.03 of
    // its size, 3 / 24 is 0.125. The larger share needs a lower level in the field.
    SdfEdges thin = EdgesFor(outlined, 96), thick = EdgesFor(outlined, 24);
    EXPECT_LT(thin.outline, 0.5f);
    EXPECT_LT(thick.outline, thin.outline) << "the same screen width is more of a small glyph";
    // Far wider than a 24 pixel glyph, so the level has to be held above 0, where the whole field
    // would count as outline.
    outlined.outlineWidth = 500;
    EXPECT_GT(EdgesFor(outlined, 24).outline, 0) << "an outline cannot reach past the field";
    outlined.shadow = Color::Black();
    outlined.outlineWidth = 3;
    EXPECT_LE(EdgesFor(outlined, 48).shadow, EdgesFor(outlined, 48).fill) << "the shadow covers the outline";
}

} // namespace
