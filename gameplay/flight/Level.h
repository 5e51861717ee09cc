#pragma once

#include "platform/engine/Template.h"

namespace Gameplay::Fly {

// One flight level as the flight scene's LevelController lists it. The templates are assets (owned by
// the resource registry or the level library), so they outlive every scene that copies them.
struct Level {
    // Builds a PlanePath at its root: the level's path points and finish point.
    const Platform::Template* path = nullptr;
    // Builds the level's ring group (and its obstacles and scenery), copied as one object.
    const Platform::Template* rings = nullptr;
    // Base reward in coins.
    int levelReward = 20;
};

} // namespace Gameplay::Fly
