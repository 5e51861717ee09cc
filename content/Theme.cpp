/*
 * Turns the theme's JSON file into lookup tables and serves them by name, and applies text looks
 * to labels. Read fills a Theme in one pass, resolving the colour names inside text and button
 * looks as it goes, so the finished looks hold plain colours. Get wraps Read for the shipped file,
 * keeps the result for the rest of the program and passes its fonts to FontFaces. Failures while
 * reading the theme or looking up a name surface as runtime errors, whereas LinkSetting, which
 * reads a separate file, swallows them.
 */
#include "content/Theme.h"

#include "platform/resources/Resources.h"
#include "platform/ui/Text.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <stdexcept>

namespace Content {
using namespace Platform;
using nlohmann::json;

namespace {

json ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) {
        throw std::runtime_error("cannot read " + file.string());
    }
    // Parse errors are rethrown as runtime errors with the file's path in front, so callers need
    // not know the JSON library's exception types.
    try {
        return json::parse(in);
    } catch (const json::exception& error) {
        throw std::runtime_error(file.string() + ": " + error.what());
    }
}

// The result refers into the map itself, so it must not be called with a temporary map. The maps
// compare with std::less<>, which lets find take a string_view without building a string.
template <typename Map>
const auto& Lookup(const Map& map, std::string_view name, const char* what) {
    auto it = map.find(name);
    if (it == map.end()) {
        throw std::runtime_error(std::string("the theme has no ") + what + " \"" + std::string(name) + "\"");
    }
    return it->second;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

FontFace FaceNamed(const std::string& name) {
    if (name == "display") {
        return FontFace::Display;
    }
    if (name == "body") {
        return FontFace::Body;
    }
    throw std::runtime_error("the theme names an unknown face \"" + name + "\"");
}

} // namespace

Color Theme::ParseColour(std::string_view text) {
    // The length is tested first, so text[0] is not read from an empty string.
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') {
        throw std::runtime_error("not a colour (#RRGGBB or #RRGGBBAA): " + std::string(text));
    }
    float channels[4] = {1, 1, 1, 1};
    // Seven characters run the loop three times and leave alpha at 1; nine run it a fourth time
    // for alpha. "#FF8000" gives 255, 128 and 0, that is 1, about 0.502 and 0, with alpha 1.
    for (size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        int high = HexDigit(text[1 + i * 2]), low = HexDigit(text[2 + i * 2]);
        if (high < 0 || low < 0) {
            throw std::runtime_error("not a colour (#RRGGBB or #RRGGBBAA): " + std::string(text));
        }
        channels[i] = float(high * 16 + low) / 255.0f;
    }
    return {channels[0], channels[1], channels[2], channels[3]};
}

Theme Theme::Read(const std::filesystem::path& file) {
    json root = ReadJson(file);
    Theme theme;
    try {
        // Colours have to be read before the text and button looks, which look their colour names
        // up in this same table; moved below them, those lookups would throw.
        for (auto& [name, value] : root.at("colors").items()) {
            theme._colours[name] = ParseColour(value.get<std::string>());
        }
        for (auto& [name, value] : root.at("radii").items()) {
            theme._radii[name] = value.get<float>();
        }
        for (auto& [name, value] : root.at("shadows").items()) {
            theme._shadows[name] = value.get<float>();
        }
        for (auto& [name, value] : root.at("spacing").items()) {
            theme._spacing[name] = value.get<float>();
        }
        theme._fonts[int(FontFace::Body)] = root.at("fonts").at("body").get<std::string>();
        theme._fonts[int(FontFace::Display)] = root.at("fonts").at("display").get<std::string>();
        for (auto& [name, value] : root.at("text").items()) {
            TextLook look;
            look.face = FaceNamed(value.at("face").get<std::string>());
            look.size = value.at("size").get<int>();
            look.minSize = value.value("min", 0);
            look.color = theme.Colour(value.at("color").get<std::string>());
            // Outline and shadow are optional. Left out, they keep TextLook's transparent colours
            // and zero outline width; an outline given without a width gets 4.
            if (value.contains("outline")) {
                look.outline = theme.Colour(value["outline"].get<std::string>());
                look.outlineWidth = value.value("outlineWidth", 4.0f);
            }
            if (value.contains("shadow")) {
                look.shadow = theme.Colour(value["shadow"].get<std::string>());
            }
            theme._texts[name] = look;
        }
        for (auto& [name, value] : root.at("buttons").items()) {
            theme._buttons[name] = {theme.Colour(value.at("face").get<std::string>()),
                                    theme.Colour(value.at("lip").get<std::string>())};
        }
    } catch (const json::exception& error) {
        throw std::runtime_error(file.string() + ": " + error.what());
    }
    return theme;
}

const Theme& Theme::Get() {
    // The static is initialised on the first call, and its fonts are set in that same step. If
    // reading throws, it stays uninitialised and the next call tries again.
    static const Theme theme = [] {
        Theme read = Read(Resources::AssetsFolder() / "Theme" / "theme.json");
        FontFaces::SetFile(FontFace::Body, read.FontFile(FontFace::Body));
        FontFaces::SetFile(FontFace::Display, read.FontFile(FontFace::Display));
        return read;
    }();
    return theme;
}

Color Theme::Colour(std::string_view name) const {
    return Lookup(_colours, name, "colour");
}
float Theme::Radius(std::string_view name) const {
    return Lookup(_radii, name, "radius");
}
float Theme::Shadow(std::string_view name) const {
    return Lookup(_shadows, name, "shadow");
}
float Theme::Spacing(std::string_view name) const {
    return Lookup(_spacing, name, "spacing");
}
const Theme::TextLook& Theme::Text(std::string_view name) const {
    return Lookup(_texts, name, "text look");
}
const Theme::ButtonLook& Theme::Button(std::string_view name) const {
    return Lookup(_buttons, name, "button look");
}
const std::string& Theme::FontFile(FontFace face) const {
    return _fonts[int(face)];
}

// The label's type is written Platform::Text because inside Theme the plain name Text means the
// method.
void Theme::Apply(Platform::Text& label, std::string_view name) const {
    const TextLook& look = Text(name);
    label.SetFace(look.face);
    label.SetFontSize(look.size);
    label.SetMinFontSize(look.minSize);
    label.SetColor(look.color);
    label.SetOutline(look.outline, look.outlineWidth);
    // The shadow falls straight down, a little softened, as under a light above the screen.
    float offset = Shadow("textOffset");
    // With a "textOffset" of 4 the shadow sits 4 below the text with a softness of 2. It is set
    // even for a look without a shadow, whose transparent colour replaces what the label had
    // before.
    label.SetShadow(look.shadow, {0, -offset}, offset * 0.5f);
}

std::string LinkSetting(std::string_view key) {
    try {
        json root = ReadJson(Resources::AssetsFolder() / "Settings" / "links.json");
        auto it = root.find(key);
        // A value that is not a string counts as missing, and a root that is not an object finds
        // no key. The file is read again on each call.
        return it != root.end() && it->is_string() ? it->get<std::string>() : std::string();
    } catch (const std::exception&) {
        return {};
    }
}

} // namespace Content
