/*
 * Turns a press of the start button into the start of a flight: the start view fades, the level
 * begins and the hint appears, in that order. Each reference is optional, and a missing one skips
 * only its own step.
 */
#include "ui/flight/UiController.h"

#include "platform/engine/Transform.h"
#include "platform/tween/Tweens.h"
#include "ui/flight/LevelController.h"

namespace Gameplay::Fly {
using namespace Platform;

void UiController::Awake() {
    if (startButton) {
        _startToken = startButton->onClick.Add([this] { OnStartPressed(); });
    }
}

void UiController::OnDestroy() {
    if (_startToken && startButton) {
        startButton->onClick.Remove(_startToken);
    }
    _startToken = {};
}

void UiController::OnStartPressed() {
    if (startButton) {
        startButton->gameObject().SetActive(false);
    }
    if (startViewAnimator) {
        startViewAnimator->StopAnimation();
    }
    if (startView) {
        Tweens::Fade(*startView, 0, StartViewFadeDuration);
    }
    if (levelController) {
        levelController->StartGame();
    }
    if (levelStartTutorial) {
        levelStartTutorial->SetActive(true);
    }
    for (auto& panel : startPanels) {
        if (panel) {
            panel->Hide();
        }
    }
    if (noAdsButton) {
        // The callback holds its own reference, not this component, and checks it, because the
        // button may be gone when the tween ends.
        Ref<Button> button = noAdsButton;
        if (Transform* parent = noAdsButton->transform().parent()) {
            Tweens::Scale(*parent, NoAdsScale, NoAdsScaleDuration)->OnComplete([button] {
                if (button) {
                    button->gameObject().SetActive(false);
                }
            });
        } else {
            button->gameObject().SetActive(false);
        }
    }
}

} // namespace Gameplay::Fly
