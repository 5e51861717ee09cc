/*
 * Checks the theme from two sides. The first tests read it: the shipped theme must load with
 * usable fonts and text looks, colours must parse from hex, and unknown names or malformed files
 * must throw. The last test reads the program's own source as text and searches the interface code
 * for colours and fonts written in place, so it needs the source folder to lie beside the assets
 * at run time.
 */
#include "content/Theme.h"
#include "platform/render/text/SdfFont.h"
#include "platform/resources/Resources.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

using namespace Platform;
using Content::Theme;

namespace {

std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The part of a source file from `from` to the end of the function it opens (a closing brace at the
// start of a line).
std::string FunctionFrom(const std::string& text, const std::string& from) {
    // A lacking marker gives an empty string, which the caller's check for empty text reports, so
    // a renamed function does not pass unnoticed.
    size_t start = text.find(from);
    if (start == std::string::npos) {
        return {};
    }
    // Braces inside the function are indented, so the first one at a line start closes it. The
    // result stops before that brace, or runs to the end of the text if there is none.
    size_t end = text.find("\n}\n", start);
    return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

TEST(ThemeTest, TheShippedThemeReadsAndItsFontsAreUsable) {
    const Theme& theme = Theme::Get();
    for (FontFace face : {FontFace::Body, FontFace::Display}) {
        EXPECT_NO_THROW(SdfFont({theme.FontFile(face)}, false)) << theme.FontFile(face);
    }
    for (const char* look : {"title", "body", "button", "number", "hud", "banner"}) {
        EXPECT_NO_THROW(theme.Text(look)) << look;
    }
    EXPECT_EQ(theme.Text("title").face, FontFace::Display);
    EXPECT_EQ(theme.Text("body").face, FontFace::Body);
    EXPECT_THROW(theme.Colour("noSuchColour"), std::runtime_error);
    EXPECT_THROW(theme.Button("noSuchButton"), std::runtime_error);
}

TEST(ThemeTest, ColoursAreReadAsHexAndAMalformedThemeIsRefused) {
    // Two hex digits a channel, alpha last: 80 is 128 / 255, about 0.502, and 40 is 64 / 255,
    // about 0.251, hence the tolerance of 0.01.
    Color c = Theme::ParseColour("#FF800040");
    EXPECT_FLOAT_EQ(c.r, 1);
    EXPECT_NEAR(c.g, 0.5f, 0.01f);
    EXPECT_FLOAT_EQ(c.b, 0);
    EXPECT_NEAR(c.a, 0.25f, 0.01f);
    EXPECT_FLOAT_EQ(Theme::ParseColour("#102030").a, 1);
    // In turn: nothing at all, five digits, no leading #, digits that are not hex, and ten digits.
    for (const char* bad : {"", "#12345", "102030", "#GG0000", "#1020304050"}) {
        EXPECT_THROW(Theme::ParseColour(bad), std::runtime_error) << bad;
    }
    Tests::TempDataFolder folder;
    auto file = folder.path() / "theme.json";
    // A text look naming a colour the theme lacks, a broken file, a missing one.
    std::ofstream(file) << R"({"colors": {"ink": "#000000"}, "radii": {}, "shadows": {}, "spacing": {},
        "fonts": {"body": "a.ttf", "display": "b.ttf"}, "buttons": {},
        "text": {"title": {"face": "display", "size": 40, "color": "gold"}}})";
    EXPECT_THROW(Theme::Read(file), std::runtime_error);
    // Opening the stream again empties the file, and the temporary closes at the end of the
    // statement, so Read sees only this text.
    std::ofstream(file) << "{ broken";
    EXPECT_THROW(Theme::Read(file), std::runtime_error);
    EXPECT_THROW(Theme::Read(folder.path() / "missing.json"), std::runtime_error);
}

// Window templates and widgets take every colour and font from the theme: none names one itself.
TEST(ThemeTest, NoWindowTemplateOrWidgetNamesAColourOrFontOfItsOwn) {
    const auto source = Resources::AssetsFolder().parent_path();
    std::vector<std::pair<std::string, std::string>> parts;
    for (const auto& entry : std::filesystem::directory_iterator(source / "content")) {
        std::string name = entry.path().filename().string();
        if (name.ends_with("WindowTemplate.cpp") || name == "UiBuilder.cpp" || name == "LoadingScreen.cpp" ||
            name == "WindowsContent.cpp" || name == "FadeContent.cpp") {
            parts.emplace_back(name, ReadText(entry.path()));
        }
    }
    // Guards the name filter: if the files were moved or renamed, the search would otherwise pass
    // over nothing.
    ASSERT_GE(parts.size(), 10u);
    // The scenes' interfaces (their 3D look keeps its own colours).
    std::string flight = ReadText(source / "content/flight/FlightScene.cpp");
    parts.emplace_back("FlightScene interface", FunctionFrom(flight, "void BuildInterface("));
    parts.emplace_back("FlightScene side panels", FunctionFrom(flight, "UI::PanelAnimation* SidePanel("));
    std::string folding = ReadText(source / "content/FoldingScene.cpp");
    parts.emplace_back("FoldingScene step marker", FunctionFrom(folding, "const Template& StepMarker("));
    // If the marker is gone, find gives npos and substr throws, so the test fails instead of
    // searching the wrong text.
    parts.emplace_back("FoldingScene interface", folding.substr(folding.find("allStepsView")));
    // Matches a Color built in place, a named Color constant, an Rgb call, SetColor given a braced
    // value, a font file's ending, and braces around four numbers that are each a decimal or a
    // bare 0 or 1. So {0, 0.5, 1, 1} is caught and {0, 12, 1, 1} is not.
    const std::regex own(
        R"(\bColor\s*[\{\(]|Color::(White|Black|Red|Green|Blue|Yellow|Gray|Grey)\b|Rgb\(|)"
        R"(SetColor\(\s*\{|\{\s*(\d*\.\d+f?|[01])\s*,\s*(\d*\.\d+f?|[01])\s*,\s*(\d*\.\d+f?|[01])\s*,\s*(\d*\.\d+f?|[01])\s*\}|)"
        R"(\.ttf|\.otf)");
    for (const auto& [name, text] : parts) {
        ASSERT_FALSE(text.empty()) << name;
        std::smatch match;
        EXPECT_FALSE(std::regex_search(text, match, own))
            << name << " names its own colour or font: " << match.str();
    }
}

} // namespace
