#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace Platform {

// Scales a canvas to the screen: a layout designed for `referenceResolution` (a portrait phone,
// 1080x1920) keeps its proportions. `matchWidthOrHeight` 0 fits the width, 1 the height, and values
// between blend the two logarithmically, so 0.5 on a screen twice as wide and equally tall scales by
// the square root of 2.
class CanvasScaler : public Component {
public:
    CanvasScaler() { SetReceivesUpdates(false); }

    Vector2 referenceResolution() const { return _referenceResolution; }
    void SetReferenceResolution(const Vector2& resolution);
    float matchWidthOrHeight() const { return _match; }
    // Clamped to 0..1.
    void SetMatchWidthOrHeight(float match);

    // Screen pixels per canvas unit at the current screen size.
    float scaleFactor() const;

    void OnEnable() override { Invalidate(); }
    void OnDisable() override { Invalidate(); }

private:
    void Invalidate();

    Vector2 _referenceResolution{1080, 1920};
    float _match = 0;
};

} // namespace Platform
