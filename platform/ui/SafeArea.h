#pragma once

#include "platform/engine/Component.h"

namespace Platform {

// The strip at the bottom of a portrait screen that the banner advert takes: a phone banner is 50
// points tall on a screen 360 points wide, and never more than 12 % of the screen's height.
struct BannerStrip {
    static float Height(int screenWidth, int screenHeight);
};

// Keeps a full-screen element clear of the banner's strip: each frame it stretches its RectTransform
// over its parent less that strip at the bottom, so that what is laid out inside never sits under the
// banner.
class SafeArea : public Component {
public:
    void Awake() override { Apply(); }
    void LateUpdate() override { Apply(); }
    void Apply();
};

} // namespace Platform
