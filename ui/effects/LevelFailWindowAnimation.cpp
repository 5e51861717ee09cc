/*
 * Plays the window's own motion first and then hands the callback to the base animator, so the
 * base part runs after the motion has ended.
 */
#include "ui/effects/LevelFailWindowAnimation.h"

#include "platform/tween/Tweens.h"

namespace UI {
using namespace Platform;

void LevelFailWindowAnimation::Awake() {
    if (retryButton) {
        retryButton->SetLocalScale(Vector3(retryButtonUnScaleValue));
    }
}

void LevelFailWindowAnimation::Appear(std::function<void()> callback) {
    // Without a button there is nothing to grow, so the base animator runs at once and still
    // receives the callback.
    if (!retryButton) {
        WindowAnimator::Appear(std::move(callback));
        return;
    }
    Tweens::Scale(*retryButton, retryButtonScaleValue, retryButtonScaleDuration)
        ->SetLink(this)
        ->OnComplete([this, callback = std::move(callback)] { WindowAnimator::Appear(callback); });
}

void LevelFailWindowAnimation::Disappear(std::function<void()> callback) {
    if (!canvasGroup) {
        WindowAnimator::Disappear(std::move(callback));
        return;
    }
    Tweens::Fade(*canvasGroup, fadeOutValue, fadeOutDuration)
        ->SetLink(this)
        ->OnComplete([this, callback = std::move(callback)] { WindowAnimator::Disappear(callback); });
}

} // namespace UI
