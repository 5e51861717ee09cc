/*
 * Play takes the hint's current anchored position as one end of a Yoyo tween and adds
 * `displacement` for the other.
 */
#include "ui/effects/TutorialMoveAnimation.h"

#include "platform/tween/Tweens.h"

namespace UI {
using namespace Platform;

void TutorialMoveAnimation::Play() {
    if (!rectTransform) {
        return;
    }
    const Vector2 from = rectTransform->anchoredPosition();
    Tweens::AnchoredPosition(*rectTransform, from + displacement, duration)
        ->SetLoops(loopsCount, LoopType::Yoyo);
}

} // namespace UI
