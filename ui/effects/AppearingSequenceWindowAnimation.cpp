/*
 * Puts the items in their hidden state on waking, runs their staggered entrance, and fades the
 * window as a whole on leaving. Appear wraps the sequence built by ItemAnimation in a linked one,
 * whose completion calls back.
 */
#include "ui/effects/AppearingSequenceWindowAnimation.h"

#include "platform/engine/Transform.h"
#include "platform/tween/Tweens.h"

namespace UI {
using namespace Platform;

void AppearingSequenceWindowAnimation::Awake() {
    for (const auto* items : {&appearingItems, &disappearingItems}) {
        for (const auto& item : *items) {
            if (item) {
                item->SetAlpha(fadeOutValue);
                item->transform().SetLocalScale(Vector3(unScaleValue));
            }
        }
    }
}

void AppearingSequenceWindowAnimation::Appear(std::function<void()> callback) {
    PlayWindowOpenSound();
    auto sequence = Sequence::Create()->SetLink(this);
    sequence->Append(ItemAnimation(appearingItems, fadeInValue, scaleValue));
    sequence->OnComplete([callback = std::move(callback)] {
        if (callback) {
            callback();
        }
    });
}

void AppearingSequenceWindowAnimation::Disappear(std::function<void()> callback) {
    if (windowCanvasGroup) {
        // Input is cut before the fade, so the window's controls do not react while it is leaving.
        windowCanvasGroup->SetInteractable(false);
    }
    PlayWindowCloseSound();
    auto finish = [callback = std::move(callback)] {
        if (callback) {
            callback();
        }
    };
    // With no group to fade, the callback runs before Disappear returns.
    if (!windowCanvasGroup) {
        finish();
        return;
    }
    Tweens::Fade(*windowCanvasGroup, disappearFadeOutValue, disappearDuration)
        ->SetLink(this)
        ->OnComplete(std::move(finish));
}

TweenPtr<Sequence> AppearingSequenceWindowAnimation::ItemAnimation(const std::vector<Ref<CanvasGroup>>& items,
                                                                   float opacity, float scale) const {
    auto sequence = Sequence::Create();
    for (size_t i = 0; i < items.size(); ++i) {
        if (!items[i]) {
            continue;
        }
        // The start time comes from the list position, so an empty entry leaves a gap. With the
        // default 0.1 s interval and 0.4 s durations, item 3 starts at 0.3 s and ends at 0.7 s.
        const double at = double(i) * interval;
        sequence->Insert(at, Tweens::Fade(*items[i], opacity, fadeDuration));
        sequence->Insert(at, Tweens::Scale(items[i]->transform(), scale, scaleDuration));
    }
    return sequence;
}

} // namespace UI
