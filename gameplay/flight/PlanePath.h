#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"

#include <vector>

namespace Gameplay::Fly {

// A level's path object: its path points and its finish point, set in the scene.
class PlanePath : public Platform::Component {
public:
    PlanePath() { SetReceivesUpdates(false); }

    std::vector<Platform::Ref<Platform::Transform>> points;
    Platform::Ref<Platform::Transform> finishPoint;

    const std::vector<Platform::Ref<Platform::Transform>>& Points() const { return points; }
    Platform::Ref<Platform::Transform> Finish() const { return finishPoint; }
};

} // namespace Gameplay::Fly
