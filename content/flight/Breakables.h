#pragma once

#include "content/flight/LevelDescription.h"
#include "gameplay/flight/Destruction.h"
#include "platform/engine/Transform.h"

namespace Content::Flight {

// Breakable scenery: a wall of crates hanging in the air as one body, which a plane knocks apart; the
// bigger the group, the more crates come loose. Not an obstacle: flying into it costs no plane.
class Breakables {
public:
    static constexpr int MinPieces = 20;
    static constexpr int MaxPieces = 60;

    // Builds the wall under `parent`, centred across and along the flight on the entry's position, its
    // bottom row at the entry's height; it wakes with its parent's tree.
    static ObjectDestruction::Destruction& Build(Platform::Transform& parent,
                                                 const LevelDescription::BreakableEntry& entry);
    // How far along the flight (x) loose crates are likely to be shoved.
    static float Reach(const LevelDescription::BreakableEntry& entry);
};

} // namespace Content::Flight
