/*
 * Press and release each kill the tween held in `_tweeAnimation` and store a new one there, so the
 * two directions don't pull at the scale together.
 */
#include "ui/effects/ScaleButtonAnimation.h"

#include "platform/engine/Transform.h"
#include "platform/tween/Tweens.h"

namespace UI {
using namespace Platform;

void ScaleButtonAnimation::OnPointerDown(PointerEventData&) {
    KillRunning();
    transform().SetLocalScale(Vector3(1));
    _tweeAnimation = Tweens::Scale(transform(), targetScale, durationScale)->SetEase(Ease::InOutSine);
}

void ScaleButtonAnimation::OnPointerUp(PointerEventData&) {
    KillRunning();
    // Starts from the scale reached so far, so a short tap grows back from part way.
    _tweeAnimation = Tweens::Scale(transform(), 1, durationUnscale)->SetEase(Ease::InOutSine);
}

void ScaleButtonAnimation::KillRunning() {
    if (_tweeAnimation) {
        _tweeAnimation->Kill();
    }
}

} // namespace UI
