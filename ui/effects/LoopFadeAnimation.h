#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/tween/LoopType.h"
#include "platform/tween/Sequence.h"
#include "platform/ui/CanvasGroup.h"

namespace UI {

// Pulses a group's opacity between `fadeInValue` and `fadeOutValue`. Each StartAnimation starts a loop
// of its own; StopAnimation stops the last one started and leaves the opacity where it was.
class LoopFadeAnimation : public Platform::Component {
public:
    LoopFadeAnimation() { SetReceivesUpdates(false); }

    Platform::Ref<Platform::CanvasGroup> canvasGroup;
    float fadeInValue = 1;
    float fadeOutValue = 0.5f;
    float fadeDuration = 0.5f; // seconds, one way
    int loopsCount = -1;       // -1: endlessly
    Platform::LoopType loopType = Platform::LoopType::Yoyo;
    bool showOnAwake = false;

    void Awake() override;
    void StartAnimation();
    void StopAnimation();

private:
    Platform::TweenPtr<Platform::Sequence> _sequence;
};

} // namespace UI
