#pragma once

#include "platform/ui/SpriteAtlas.h"

namespace Platform {

// The interface's own shapes, made by the render back end instead of drawn by hand: "RoundedPanel"
// (a white rounded rectangle to show sliced, for panels and buttons) and "Circle". One atlas for the
// whole process.
class UiSprites {
public:
    static constexpr const char* RoundedPanel = "RoundedPanel";
    static constexpr const char* Circle = "Circle";

    static SpriteAtlas& Atlas();
};

} // namespace Platform
