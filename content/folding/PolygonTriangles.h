#pragma once

#include "platform/engine/Math.h"

#include <cstdint>
#include <vector>

namespace Content {

// The triangles that fill a simple polygon (convex or not, either winding), as index triples into its
// corners, each wound as the polygon is. Ears are cut one at a time; a corner list that has no ear left
// (it crosses itself) has its rest filled as a fan. Fewer than three corners give none.
std::vector<uint32_t> PolygonTriangles(const std::vector<Platform::Vector2>& polygon);

} // namespace Content
