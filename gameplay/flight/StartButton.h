#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/CanvasGroup.h"

namespace Gameplay::Fly {

// The fading "tap to start" prompt; the folding scene hides it at the player's first tap.
class StartButton : public Platform::Component {
public:
    StartButton() { SetReceivesUpdates(false); }

    Platform::Ref<Platform::CanvasGroup> canvasGroup;
    float fadeOutValue = 0;
    float fadeOutDuration = 0.5f;
    float fadeInValue = 1;
    float fadeInDuration = 0.5f;

    void HideButton();
    void ShowButton();
};

} // namespace Gameplay::Fly
