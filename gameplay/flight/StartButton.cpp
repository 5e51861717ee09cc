/*
 * Starts a canvas group's fade towards its hidden or shown value, and does nothing when there is
 * no group to fade.
 */
#include "gameplay/flight/StartButton.h"

#include "platform/tween/Tweens.h"

namespace Gameplay::Fly {

void StartButton::HideButton() {
    if (Platform::CanvasGroup* group = canvasGroup.Get()) {
        Platform::Tweens::Fade(*group, fadeOutValue, fadeOutDuration);
    }
}

void StartButton::ShowButton() {
    if (Platform::CanvasGroup* group = canvasGroup.Get()) {
        Platform::Tweens::Fade(*group, fadeInValue, fadeInDuration);
    }
}

} // namespace Gameplay::Fly
