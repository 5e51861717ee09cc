#pragma once

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <string>

namespace Content {

// Lays out interface elements in code the way a designer would in an editor: every element is a
// RectTransform with anchors (fractions of the parent), a pivot and a size in canvas units
// (1080 x 1920 reference pixels).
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
    // A fixed size at a point of the parent (anchor), offset by `position`.
    static Placement At(Platform::Vector2 anchor, Platform::Vector2 position, Platform::Vector2 size) {
        return {anchor, anchor, position, size};
    }

    static Platform::GameObject* Element(const std::string& name, Platform::Transform& parent,
                                         const Placement& at);
    static Platform::Image* Panel(const std::string& name, Platform::Transform& parent, const Placement& at,
                                  const Platform::Color& color);
    static Platform::Text* Label(const std::string& name, Platform::Transform& parent, const Placement& at,
                                 const std::string& text, int fontSize, const Platform::Color& color);
    // A tinted panel with a centred label; the button presses its panel darker, sounds the button clip when
    // pressed and vibrates when released.
    static Platform::Button* TextButton(const std::string& name, Platform::Transform& parent,
                                        const Placement& at, const std::string& label,
                                        const Platform::Color& color);
};

} // namespace Content
