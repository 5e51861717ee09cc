#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "ui/effects/TutorialMoveAnimation.h"

namespace Gameplay::Fly {

class FinishLine;

// The steering hint shown once the level has started: it plays its movement whenever it becomes active
// and goes away at the next new touch (a finger already down when it appeared does not count), or when
// the finish line is reached, whichever comes first; the finish is no time to learn steering.
class LevelStartTutorial : public Platform::Component {
public:
    Platform::Ref<UI::TutorialMoveAnimation> tutorialMoveAnimation;
    Platform::Ref<FinishLine> finishLine;

    void Awake() override;
    void OnDestroy() override;
    void OnEnable() override;
    void Update() override;

private:
    void OnFinished();

    bool _finished = false;
    Platform::EventToken _finishToken;
};

} // namespace Gameplay::Fly
