#include "ui/effects/LoopFadeAnimation.h"

#include "platform/tween/Tweens.h"

namespace UI {
using namespace Platform;

void LoopFadeAnimation::Awake() {
    if (showOnAwake) {
        StartAnimation();
    }
}

void LoopFadeAnimation::StartAnimation() {
    if (!canvasGroup) {
        return;
    }
    canvasGroup->SetAlpha(fadeInValue);
    // An earlier loop is not stopped: it goes on unseen by StopAnimation until its object is destroyed.
    _sequence = Sequence::Create()
                    ->Append(Tweens::Fade(*canvasGroup, fadeOutValue, fadeDuration))
                    ->SetLoops(loopsCount, loopType)
                    ->SetLink(this);
}

void LoopFadeAnimation::StopAnimation() {
    if (_sequence) {
        _sequence->Kill();
        _sequence.Reset();
    }
}

} // namespace UI
