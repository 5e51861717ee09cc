#pragma once

#include "gameplay/flight/BonusType.h"
#include "platform/engine/Math.h"

#include <string>
#include <vector>

namespace Content::Flight {

// One level as its file describes it, checked and with defaults filled in. World units, seconds and
// degrees; x runs along the flight from the carrier's start, z across it, y up.
struct LevelDescription {
    struct RingEntry {
        Gameplay::Fly::BonusType type = Gameplay::Fly::BonusType::Add;
        int value = 1;
        Platform::Vector3 position{0, 0, 0};
    };

    enum class ObstacleKind { Bomb, Drone, RotatingBar, Levitating, Car };

    struct ObstacleEntry {
        ObstacleKind kind = ObstacleKind::Bomb;
        Platform::Vector3 position{0, 0, 0};
        int balloons = 2;                     // bomb
        float length = 14;                    // rotating bar
        Platform::Vector3 spin{90, 0, 0};     // rotating bar: degrees per second about its own axes
        float to = 0;                         // levitating: world height to float to
        float duration = 1.5f;                // levitating: one float
        int loops = -1;                       // levitating: floats, -1 for ever
        Platform::Vector3 size{3, 3, 3};      // levitating block
        std::vector<Platform::Vector2> route; // car: (x, z) offsets from its position, in driving order
        float lap = 4;                        // car: seconds per lap
    };

    struct BreakableEntry {
        Platform::Vector3 position{0, 0, 0};
        int columns = 6; // across the flight
        int rows = 5;    // up
        int layers = 1;  // along the flight
        float pieceSize = 1.4f;
        int pieces() const { return columns * rows * layers; }
    };

    std::string name;
    std::vector<Platform::Vector3> points;
    Platform::Vector3 finish{0, 0, 0};
    int reward = 20;
    std::vector<RingEntry> rings;
    std::vector<ObstacleEntry> obstacles;
    std::vector<BreakableEntry> breakables;
};

} // namespace Content::Flight
