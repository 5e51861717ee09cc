#pragma once

#include "platform/engine/Component.h"
#include "platform/input/PointerHandlers.h"
#include "platform/tween/Tween.h"

namespace UI {

// Shrinks a pressable element a little while the pointer is down on it, and grows it back on release.
// Each press starts again from scale 1, even while the element is still growing back.
class ScaleButtonAnimation : public Platform::Component,
                             public Platform::IPointerDownHandler,
                             public Platform::IPointerUpHandler {
public:
    ScaleButtonAnimation() { SetReceivesUpdates(false); }

    float durationScale = 0.1f;   // seconds
    float durationUnscale = 0.3f; // seconds
    float targetScale = 0.95f;    // uniform scale while pressed

    void OnPointerDown(Platform::PointerEventData& eventData) override;
    void OnPointerUp(Platform::PointerEventData& eventData) override;

private:
    void KillRunning();

    Platform::TweenPtr<Platform::Tween> _tweeAnimation;
};

} // namespace UI
