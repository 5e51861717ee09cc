/*
 * Hides its own object at a new touch or at the finish, and from the finish on hides it again
 * whenever something activates it.
 */
#include "ui/flight/LevelStartTutorial.h"

#include "gameplay/flight/FinishLine.h"
#include "platform/engine/GameObject.h"
#include "platform/input/EventSystem.h"

namespace Gameplay::Fly {

void LevelStartTutorial::Awake() {
    if (finishLine) {
        _finishToken = finishLine->FinishedEvent.Add([this] { OnFinished(); });
    }
}

void LevelStartTutorial::OnDestroy() {
    // The finish line can be destroyed before this component, so the reference is checked again.
    if (_finishToken && finishLine) {
        finishLine->FinishedEvent.Remove(_finishToken);
    }
    _finishToken = {};
}

void LevelStartTutorial::OnFinished() {
    // Set before hiding, as OnEnable relies on it.
    _finished = true;
    gameObject().SetActive(false);
}

void LevelStartTutorial::OnEnable() {
    if (_finished) {
        gameObject().SetActive(false);
        return;
    }
    if (tutorialMoveAnimation) {
        tutorialMoveAnimation->Play();
    }
}

void LevelStartTutorial::Update() {
    if (Platform::EventSystem::Get().pointerDownThisFrame()) {
        gameObject().SetActive(false);
    }
}

} // namespace Gameplay::Fly
