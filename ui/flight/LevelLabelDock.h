#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/tween/Sequence.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

namespace Gameplay::Fly {

// Moves the level number from the middle of the start screen into the top left corner when the flight
// starts (the corner button leaves it then), level with the settings button: the band over the horizon
// is where the rings ahead and their badges come into sight.
class LevelLabelDock : public Platform::Component {
public:
    LevelLabelDock() { SetReceivesUpdates(false); }

    Platform::Ref<Platform::Button> startButton;
    Platform::Ref<Platform::RectTransform> label;
    Platform::Vector2 dockedPosition{150, -110}; // from the top left corner, canvas units
    Platform::Vector2 dockedSize{300, 110};      // the label's box there, before the scale
    float dockedScale = 0.62f;
    float duration = 0.4f; // seconds

    void Awake() override;
    void OnDestroy() override;

    void Dock();

private:
    Platform::TweenPtr<Platform::Sequence> _sequence;
};

} // namespace Gameplay::Fly
