#pragma once

#include "platform/engine/Math.h"

namespace Platform {
class Transform;
}

namespace Content::Flight {

// The land under the flight path: a river along the flight line with striped banks, a patchwork of
// fields either side, trees and posts. It is one mesh built in sections along the flight, each in parts
// of it (the land by the river a third of a section at a time, the trees further out apart), so that the
// parts in view draw in a few calls and those out of view cost nothing. The grass between the fields is
// the scene's ground, at height 0.
// Its shapes are placed by a fixed hash, never by the game's random source, so that a level plays the
// same with or without it.
class FlightGround {
public:
    // The stretch of the flight line the land covers (world x); the longest level finishes well inside.
    static constexpr float StartX = -240;
    static constexpr float EndX = 3240;
    static constexpr float SectionLength = 120;
    // Half the width of the river under the flight line.
    static constexpr float RiverHalfWidth = 8;

    static void Build(Platform::Transform& parent);
};

} // namespace Content::Flight
