#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "ui/effects/TutorialMoveAnimation.h"

namespace Gameplay::Fly {

// The steering hint shown once the level has started: it plays its movement whenever it becomes active
// and goes away at the next new touch (a finger already down when it appeared does not count).
class LevelStartTutorial : public Platform::Component {
public:
    Platform::Ref<UI::TutorialMoveAnimation> tutorialMoveAnimation;

    void OnEnable() override;
    void Update() override;
};

} // namespace Gameplay::Fly
