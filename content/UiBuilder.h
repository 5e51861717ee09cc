#pragma once

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <string>
#include <string_view>

namespace Content {

// Lays out interface elements in code the way a designer would in an editor: every element is a
// RectTransform with anchors (fractions of the parent), a pivot and a size in canvas units
// (1080 x 1920 reference pixels). Colours, text looks and button looks are names of the theme
// (assets/Theme/theme.json, see Theme).
class UiBuilder {
public:
    struct Placement {
        Platform::Vector2 anchorMin{0.5f, 0.5f};
        Platform::Vector2 anchorMax{0.5f, 0.5f};
        Platform::Vector2 position{0, 0};
        Platform::Vector2 size{100, 100};
    };
    // Fills the parent.
    static Placement Stretch() { return {{0, 0}, {1, 1}, {0, 0}, {0, 0}}; }
    // Fills the parent less `inset` on every side.
    static Placement Inset(float inset) { return {{0, 0}, {1, 1}, {0, 0}, {-inset * 2, -inset * 2}}; }
    // A fixed size at a point of the parent (anchor), offset by `position`.
    static Placement At(Platform::Vector2 anchor, Platform::Vector2 position, Platform::Vector2 size) {
        return {anchor, anchor, position, size};
    }

    static Platform::GameObject* Element(const std::string& name, Platform::Transform& parent,
                                         const Placement& at);
    // A panel in a theme colour: rounded (radius "panel", or `radius` of the theme's radii) when of a
    // fixed size, square when stretched (backdrops meet the screen's edges).
    static Platform::Image* Panel(const std::string& name, Platform::Transform& parent, const Placement& at,
                                  std::string_view colour, std::string_view radius = "panel");
    // A picture of the interface atlas (an icon) tinted in a theme colour; takes no pointer.
    static Platform::Image* Icon(const std::string& name, Platform::Transform& parent, const Placement& at,
                                 const char* sprite, std::string_view colour = "onDark");
    // A soft shadow under a panel (call before making the panel, so it draws behind).
    static Platform::Image* DropShadow(Platform::Transform& parent, const Placement& of,
                                       std::string_view radius = "panel");
    static Platform::Text* Label(const std::string& name, Platform::Transform& parent, const Placement& at,
                                 const std::string& text, std::string_view look);
    // The one factory of the game's buttons: a rounded face in the look's colour on a darker lip that
    // reads as pressable; pressing tints the face darker and shrinks the button a little
    // (ScaleButtonAnimation); it sounds the button clip when pressed and vibrates when released. The label
    // (child "Label", a text look, "button" by default) fits itself to the face. `icon`, when given, sits
    // left of the label; with no text look (""), the button shows only the icon, in the middle.
    static Platform::Button* TextButton(const std::string& name, Platform::Transform& parent,
                                        const Placement& at, const std::string& label,
                                        std::string_view look = "primary", const char* icon = nullptr,
                                        std::string_view textLook = "button");
    // A window's card: a shadow, a white rounded panel, and a coloured header band carrying the title.
    // Returns the card (children go in its "Body" area below the band: the returned body element).
    struct Card {
        Platform::Image* panel = nullptr;
        Platform::Text* title = nullptr;
        Platform::Transform* body = nullptr;
    };
    static Card WindowCard(Platform::Transform& parent, const Placement& at, const std::string& title);
    // The dimmed cover behind a window, which keeps the game behind out of reach.
    static Platform::Image* Backdrop(Platform::Transform& parent, std::string_view colour = "backdrop");
    // A window template's root: it fills the screen, and its content keeps clear of the banner's strip
    // (SafeArea).
    static void WindowRoot(Platform::GameObject& root);
    // A balance: a dark pill with the coin icon and the amount beside it (returned, look "number").
    static Platform::Text* CoinPill(const std::string& name, Platform::Transform& parent, const Placement& at,
                                    const std::string& amount);
};

} // namespace Content
