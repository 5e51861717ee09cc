#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Text.h"

#include <string>

namespace Gameplay::Fly {

class LevelController;

// Shows the level number each time it becomes active. The level controller must have woken first (it
// reads the progress when it wakes), so the scene places it before the label.
class LevelLabel : public Platform::Component {
public:
    LevelLabel() { SetReceivesUpdates(false); }

    Platform::Ref<Platform::Text> label;
    std::string textTemplate = "Level {0}";
    Platform::Ref<LevelController> levelController;

    void OnEnable() override;
};

} // namespace Gameplay::Fly
