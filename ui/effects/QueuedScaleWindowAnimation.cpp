/*
 * Appear and Disappear follow one pattern: block input, let BuildScaleSequence place the fades and
 * the staggered scaling, then append the steps that finish the motion. Those appended steps call
 * the base animator with the caller's callback and unblock input, in that order. Both directions
 * share `_sequence`, so the finishing steps must be added after the build, which replaces it.
 */
#include "ui/effects/QueuedScaleWindowAnimation.h"

#include "platform/tween/Tweens.h"

namespace UI {
using namespace Platform;

void QueuedScaleWindowAnimation::Appear(std::function<void()> callback) {
    // Blocked anew for each motion: a killed one never reaches its own unblocking step, so the new
    // sequence takes over that duty.
    SetInteractable(false);
    BuildScaleSequence(appearInterval, appearValue, appearDuration, appearEase, backgroundFadeInValue,
                       contentFadeInValue);
    _sequence->AppendCallback([this, callback = std::move(callback)] { WindowAnimator::Appear(callback); });
    _sequence->AppendCallback([this] { SetInteractable(true); });
}

void QueuedScaleWindowAnimation::Disappear(std::function<void()> callback) {
    SetInteractable(false);
    BuildScaleSequence(disappearInterval, disappearValue, disappearDuration, disappearEase,
                       backgroundFadeOutValue, contentFadeOutValue);
    _sequence->AppendCallback(
        [this, callback = std::move(callback)] { WindowAnimator::Disappear(callback); });
    _sequence->AppendCallback([this] { SetInteractable(true); });
}

void QueuedScaleWindowAnimation::BuildScaleSequence(float interval, float value, float duration,
                                                    std::optional<Ease> ease, float backgroundOpacity,
                                                    float contentOpacity) {
    if (_sequence) {
        _sequence->Kill();
    }
    // Linked to the animator: the callbacks reach into it, and the window it belongs to may go first.
    _sequence = Sequence::Create()->SetLink(this);
    if (background) {
        _sequence->Insert(0, Tweens::Fade(*background, backgroundOpacity, backgroundFadeDuration));
    }
    if (contentBackground) {
        _sequence->Insert(0, Tweens::Fade(*contentBackground, contentOpacity, contentFadeDuration));
    }
    for (size_t i = 0; i < elements.size(); ++i) {
        if (!elements[i]) {
            // A missing element keeps its time slot: with an interval of 0.1 and the second of
            // three missing, the others start at 0 and 0.2.
            continue;
        }
        auto scale = Tweens::Scale(*elements[i], value, duration);
        if (ease) {
            scale->SetEase(*ease);
        }
        // The sequence lasts as long as its latest step, so three elements at interval 0.1 and
        // duration 0.2 end at 0.4, after fades of 0.3.
        _sequence->Insert(double(i) * interval, scale);
    }
}

void QueuedScaleWindowAnimation::SetInteractable(bool interactable) {
    if (canvasGroup) {
        canvasGroup->SetInteractable(interactable);
    }
}

} // namespace UI
