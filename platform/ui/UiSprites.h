#pragma once

#include "platform/ui/SpriteAtlas.h"

namespace Platform {

// The interface's own shapes, made by the render back end instead of drawn by hand: "RoundedPanel"
// (a white rounded rectangle to show sliced, for panels and buttons), "Circle", "SoftShadow" (a rounded
// rectangle fading out past its edge, sliced, for drop shadows) and icons in white and greys, tinted by
// the image that shows them. One atlas for the whole process.
class UiSprites {
public:
    static constexpr const char* RoundedPanel = "RoundedPanel";
    static constexpr const char* Circle = "Circle";
    static constexpr const char* SoftShadow = "SoftShadow";
    static constexpr const char* Coin = "IconCoin";
    static constexpr const char* Video = "IconVideo";
    static constexpr const char* Lock = "IconLock";
    static constexpr const char* Hand = "IconHand";
    static constexpr const char* Sound = "IconSound";
    static constexpr const char* Music = "IconMusic";
    static constexpr const char* Vibration = "IconVibration";
    static constexpr const char* Gear = "IconGear";
    static constexpr const char* Close = "IconClose";
    static constexpr const char* Check = "IconCheck";
    static constexpr const char* Cart = "IconCart";

    // The corner radius of RoundedPanel, in its sprite pixels (an image's border scale of r / this
    // draws corners of radius r).
    static constexpr float PanelCornerRadius = 36;

    static SpriteAtlas& Atlas();
};

} // namespace Platform
