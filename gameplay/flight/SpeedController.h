#pragma once

#include "core/registry/IManager.h"

namespace Gameplay::Fly {

// The steering's smoothing time, kept apart so that testers can tune it while playing.
class SpeedController : public Core::ManagersSystem::IManager {
public:
    float MoveDuration = 0.75f; // seconds
};

} // namespace Gameplay::Fly
