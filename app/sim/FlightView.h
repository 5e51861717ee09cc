#pragma once

#include "gameplay/flight/BonusType.h"

#include <vector>

namespace App::Sim {

// What a player sees of a flight in progress, in the flight's own frame: "ahead" is the distance along
// the carrier's direction of travel from the carrier, "side" is the world z the side mount slides along,
// "height" is world y. Distances in world units; side spans of planes and slots are offsets from the side
// mount, everything else is absolute.
struct FlightView {
    struct Span {
        float min = 0;
        float max = 0;
        bool Overlaps(const Span& other, float margin = 0) const {
            return min - margin <= other.max && other.min <= max + margin;
        }
        float Centre() const { return (min + max) * 0.5f; }
    };
    // A formation slot as the group fills it: where a plane in it flies relative to the carrier.
    struct Slot {
        Span ahead;
        Span side; // offset from the side mount
        Span height;
        bool taken = false;
    };
    struct RingSight {
        Span ahead;
        Span side;
        Span height;
        Gameplay::Fly::BonusType type = Gameplay::Fly::BonusType::Add;
        int value = 0;
    };
    // Where something is, in the flight's frame.
    struct Box {
        Span ahead;
        Span side;
        Span height;
    };
    struct ObstacleSight {
        Span ahead;
        Span side;
        Span height;
        // Where a moving or spinning obstacle will be, every FutureStep seconds from now (the first
        // entry is now); empty for one that stays put.
        std::vector<Box> future;
    };
    static constexpr float FutureStep = 0.1f;

    bool flying = false;         // the carrier moves and steers
    float sidePosition = 0;      // the side mount's world z
    float minSidePosition = -10; // where the mount heads while the finger moves right
    float maxSidePosition = 10;  // ... and left
    float moveDuration = 0.75f;  // smoothing time of the sideways motion, seconds
    float forwardSpeed = 50;     // world units per second
    int livePlanes = 0;
    int logicalCount = 0;
    std::vector<Slot> slots;
    std::vector<int> planeSlots;          // the slots of the live planes, oldest first
    std::vector<RingSight> rings;         // rings still to fly through, nearest first
    std::vector<ObstacleSight> obstacles; // obstacles not yet passed, nearest first
};

} // namespace App::Sim
