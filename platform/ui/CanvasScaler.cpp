/*
 * Computes the canvas scale from the screen and reference sizes, and marks the layout dirty
 * whenever a setting changes, since cached rectangles depend on it.
 */
#include "platform/ui/CanvasScaler.h"

#include "platform/device/Screen.h"
#include "platform/engine/Transform.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace Platform {

void CanvasScaler::SetReferenceResolution(const Vector2& resolution) {
    _referenceResolution = resolution;
    Invalidate();
}

void CanvasScaler::SetMatchWidthOrHeight(float match) {
    _match = std::clamp(match, 0.0f, 1.0f);
    Invalidate();
}

float CanvasScaler::scaleFactor() const {
    // Avoids dividing by zero or taking the logarithm of a negative ratio.
    if (_referenceResolution.x <= 0 || _referenceResolution.y <= 0) {
        return 1;
    }
    float widthLog = std::log2(float(Screen::width()) / _referenceResolution.x);
    float heightLog = std::log2(float(Screen::height()) / _referenceResolution.y);
    // With ratios 2 and 8 the logarithms are 1 and 3; a match of 0.5 gives 2, so the scale is 4.
    return std::exp2(widthLog + (heightLog - widthLog) * _match);
}

void CanvasScaler::Invalidate() {
    if (auto* rect = dynamic_cast<RectTransform*>(&transform())) {
        rect->MarkLayoutDirty();
    }
}

} // namespace Platform
