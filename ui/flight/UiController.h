#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "ui/effects/LoopFadeAnimation.h"
#include "ui/effects/PanelAnimation.h"

#include <vector>

namespace Gameplay::Fly {

class LevelController;

// The flight level's start screen: the start button clears the screen, starts the level and shows the
// steering hint.
class UiController : public Platform::Component {
public:
    UiController() { SetReceivesUpdates(false); }

    static constexpr float StartViewFadeDuration = 0.3f; // seconds
    static constexpr float NoAdsScale = 0.4f;            // the corner button's parent shrinks to this
    static constexpr float NoAdsScaleDuration = 0.3f;    // seconds

    // Designer fields.
    Platform::Ref<LevelController> levelController;
    Platform::Ref<Platform::Button> startButton;
    std::vector<Platform::Ref<UI::PanelAnimation>> startPanels;
    Platform::Ref<Platform::Button> noAdsButton;
    Platform::Ref<Platform::CanvasGroup> startView;
    Platform::Ref<UI::LoopFadeAnimation> startViewAnimator;
    Platform::Ref<Platform::GameObject> levelStartTutorial;

    void Awake() override;
    void OnDestroy() override;

    // What the start button does; the button is hidden, so it runs once per screen.
    void OnStartPressed();

private:
    Platform::EventToken _startToken;
};

} // namespace Gameplay::Fly
