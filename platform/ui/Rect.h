#pragma once

#include "platform/engine/Math.h"

namespace Platform {

// An axis-aligned rectangle: its bottom-left corner and its size.
struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    Vector2 min() const { return {x, y}; }
    Vector2 max() const { return {x + width, y + height}; }
    Vector2 size() const { return {width, height}; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Edges included, so that a tap on a border still lands.
    bool Contains(const Vector2& point) const {
        return point.x >= x && point.y >= y && point.x <= x + width && point.y <= y + height;
    }
};

} // namespace Platform
