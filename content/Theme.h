#pragma once

#include "platform/engine/Math.h"
#include "platform/render/text/FontFaces.h"

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace Platform {
class Text;
}

namespace Content {

// The interface's look, read from assets/Theme/theme.json: named colours, the two font files, corner
// radii, shadows, spacing, text looks (face, size, smallest size, colour, outline, shadow) and button
// looks. Window templates and widgets name what they want; nothing else in them picks a colour or a
// font. A name the file lacks is an error (a runtime error naming it), so a misspelt name shows at once.
class Theme {
public:
    struct TextLook {
        Platform::FontFace face = Platform::FontFace::Body;
        int size = 40;
        int minSize = 0;
        Platform::Color color = Platform::Color::White();
        Platform::Color outline{0, 0, 0, 0};
        float outlineWidth = 0;
        Platform::Color shadow{0, 0, 0, 0};
    };
    struct ButtonLook {
        Platform::Color face;
        Platform::Color lip;
    };

    // The shipped theme, read once (and its fonts made the interface's faces). Throws a runtime error
    // when the file is missing or malformed.
    static const Theme& Get();
    // Reads a theme file (tests); throws like Get.
    static Theme Read(const std::filesystem::path& file);

    Platform::Color Colour(std::string_view name) const;
    float Radius(std::string_view name) const;
    float Shadow(std::string_view name) const;
    float Spacing(std::string_view name) const;
    const TextLook& Text(std::string_view name) const;
    const ButtonLook& Button(std::string_view name) const;
    const std::string& FontFile(Platform::FontFace face) const;

    // Gives a label a text look: face, size, colour, outline and shadow.
    void Apply(Platform::Text& label, std::string_view look) const;

    static Platform::Color ParseColour(std::string_view text);
    const std::map<std::string, Platform::Color, std::less<>>& colours() const { return _colours; }

private:
    std::map<std::string, Platform::Color, std::less<>> _colours;
    std::map<std::string, float, std::less<>> _radii, _shadows, _spacing;
    std::map<std::string, TextLook, std::less<>> _texts;
    std::map<std::string, ButtonLook, std::less<>> _buttons;
    std::string _fonts[Platform::FontFaceCount];
};

// The web addresses of assets/Settings/links.json (for instance "privacy_policy_url"); empty when the
// file or the key is missing.
std::string LinkSetting(std::string_view key);

} // namespace Content
