#include "ui/flight/LevelStartTutorial.h"

#include "platform/engine/GameObject.h"
#include "platform/input/EventSystem.h"

namespace Gameplay::Fly {

void LevelStartTutorial::OnEnable() {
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
