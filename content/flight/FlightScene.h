#pragma once

#include "platform/engine/Scene.h"

namespace Content {

// The flight scene: the carrier with the plane group on its side mount, the camera rig, the finish line,
// the level flow over every flight level, and the start screen.
class FlightScene {
public:
    static constexpr const char* Name = "Level_01";
    // Slots of the group's arrow formation: ten rows, one plane at the tip, one more in each row behind.
    static constexpr int FormationRows = 10;
    static void Build(Platform::SceneContent& scene);
    // The land and sky every level flies over, alone (the level preview draws a level on it).
    static void BuildLand();
};

} // namespace Content
