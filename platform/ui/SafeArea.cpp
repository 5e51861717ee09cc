/*
 * Fits a RectTransform to its parent less the banner's strip, turning the strip's pixel height
 * into canvas units through the canvas's scale factor. Apply repeats the work after each frame's
 * updates, so a changed screen size or scale is picked up.
 */
#include "platform/ui/SafeArea.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace Platform {

float BannerStrip::Height(int screenWidth, int screenHeight) {
    // A 1080 x 1920 screen gives min(150, 230.4) = 150; a 1920 x 1080 one gives min(267, 129.6) =
    // 129.6.
    return std::min(std::round(float(screenWidth) * 50.0f / 360.0f), float(screenHeight) * 0.12f);
}

void SafeArea::Apply() {
    auto* rect = dynamic_cast<RectTransform*>(&transform());
    const Canvas* canvas = gameObject().GetComponentInParent<Canvas>();
    if (rect == nullptr || canvas == nullptr) {
        return;
    }
    auto* root = dynamic_cast<const RectTransform*>(&canvas->transform());
    if (root == nullptr) {
        return;
    }
    const Rect& screen = root->screenRect();
    const float scale = std::max(canvas->scaleFactor(), 1e-4f);
    const float strip = BannerStrip::Height(int(screen.width), int(screen.height)) / scale;
    // For a strip of 100 units the height loses 100 and the centre rises 50, so the top edge stays
    // put.
    const Vector2 anchorMin{0, 0}, anchorMax{1, 1}, size{0, -strip}, position{0, strip * 0.5f};
    if (rect->anchorMin() != anchorMin || rect->anchorMax() != anchorMax || rect->sizeDelta() != size ||
        rect->anchoredPosition() != position) {
        rect->SetAnchorMin(anchorMin);
        rect->SetAnchorMax(anchorMax);
        rect->SetSizeDelta(size);
        rect->SetAnchoredPosition(position);
    }
}

} // namespace Platform
