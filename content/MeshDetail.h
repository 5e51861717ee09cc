#pragma once

namespace Content {

// Where round shapes may drop facets with the distance, judged on a full-HD phone held upright in the
// narrowest flight view (38 degrees high): some 2,800 screen pixels per unit of size one unit from the
// eye. A sphere's outline of n segments strays from the round by radius * (1 - cos(180 / n)) pixels;
// each step below keeps that under 0.7 of a pixel, the rings' rule. Its outline from pole to pole has
// twice as many corners as it has rings, so n / 2 rings make it as round that way as round its middle.
struct MeshDetail {
    static constexpr float PixelsAtOneUnit = 2800;

    // From where a sphere of `radius` (in its mesh's units) may go from 16 segments to 12: it is then at
    // most 20 pixels in radius.
    static constexpr float From16To12(float radius) { return PixelsAtOneUnit * radius / 20; }
    // And from 12 segments to 8: at most 9 pixels in radius.
    static constexpr float From12To8(float radius) { return PixelsAtOneUnit * radius / 9; }
};

} // namespace Content
