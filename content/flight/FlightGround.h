#pragma once

#include "platform/engine/Math.h"

namespace Platform {
class Transform;
}

namespace Content::Flight {

// The land under the flight path: a river along the flight line with striped banks, a patchwork of
// fields either side with grass between them, trees and posts. It is one mesh built in sections along
// the flight, each in parts of it (the land by the river a third of a section at a time, the trees
// further out apart), so that the parts in view draw in a few calls and those out of view cost nothing;
// the grass is a mesh of its own, lit as the scene's ground, in the same parts. The land covers the
// ground wholly from the river to the outer edge of the fields (`Cover`), so that the scene's ground is
// drawn only when the view reaches past it.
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
    // The sand either side of the river, then the columns of fields (each with the grass before it).
    static constexpr float BankWidth = 2.5f;
    static constexpr int FieldColumns = 6;
    static constexpr float FieldWidth = 24;
    static constexpr float HalfWidth = RiverHalfWidth + BankWidth + FieldColumns * FieldWidth;

    // The grass's colour: the scene's ground is the same.
    static Platform::Color GrassColor();
    // The ground the land covers (least x, least z, greatest x, greatest z).
    static Platform::Vector4 Cover();
    static void Build(Platform::Transform& parent);
};

} // namespace Content::Flight
