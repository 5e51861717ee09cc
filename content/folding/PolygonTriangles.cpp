/*
 * Splits a polygon into triangles by ear clipping: it finds the winding, then repeatedly cuts off
 * a convex corner whose triangle holds no other remaining corner. The tests run on coordinates
 * mirrored where needed, while the output holds the caller's own indices. A polygon of n corners,
 * n at least 3, gives n - 2 triangles, even when clipping stalls and the fan takes over.
 */
#include "content/folding/PolygonTriangles.h"

#include <cmath>

namespace Content {
using Platform::Vector2;

namespace {

float Cross(const Vector2& o, const Vector2& a, const Vector2& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Positive for counter-clockwise corners with y up, negative for clockwise: the unit square (0,0),
// (1,0), (1,1), (0,1) gives 2.
float TwiceArea(const std::vector<Vector2>& polygon) {
    float area = 0;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const Vector2& a = polygon[i];
        const Vector2& b = polygon[(i + 1) % polygon.size()];
        area += a.x * b.y - b.x * a.y;
    }
    return area;
}

// Whether p lies inside triangle abc (wound counter-clockwise) or on its edges.
bool InTriangle(const Vector2& p, const Vector2& a, const Vector2& b, const Vector2& c) {
    return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

} // namespace

std::vector<uint32_t> PolygonTriangles(const std::vector<Vector2>& polygon) {
    std::vector<uint32_t> triangles;
    if (polygon.size() < 3) {
        return triangles;
    }
    // Work counter-clockwise; the triangles are turned back for a clockwise polygon.
    const bool clockwise = TwiceArea(polygon) < 0;
    auto at = [&](uint32_t index) {
        const Vector2& p = polygon[index];
        // Negating y makes a clockwise polygon counter-clockwise, so the sign tests below need one
        // form.
        return clockwise ? Vector2(p.x, -p.y) : p;
    };
    auto emit = [&](uint32_t a, uint32_t b, uint32_t c) { triangles.insert(triangles.end(), {a, b, c}); };

    std::vector<uint32_t> left;
    for (uint32_t i = 0; i < polygon.size(); ++i) {
        left.push_back(i);
    }
    while (left.size() > 3) {
        bool cut = false;
        // For a square the first pass emits (3, 0, 1) and leaves corners 1, 2, 3 for the fan.
        for (size_t i = 0; i < left.size() && !cut; ++i) {
            const uint32_t prev = left[(i + left.size() - 1) % left.size()];
            const uint32_t ear = left[i];
            const uint32_t next = left[(i + 1) % left.size()];
            const Vector2 a = at(prev), b = at(ear), c = at(next);
            if (Cross(a, b, c) <= 0) {
                continue; // a reflex or flat corner is no ear
            }
            bool empty = true;
            for (uint32_t other : left) {
                if (other != prev && other != ear && other != next && InTriangle(at(other), a, b, c)) {
                    empty = false;
                    break;
                }
            }
            if (empty) {
                emit(prev, ear, next);
                left.erase(left.begin() + long(i));
                cut = true;
            }
        }
        // Without this exit a list that has no ear would loop forever.
        if (!cut) {
            break;
        }
    }
    for (size_t i = 1; i + 1 < left.size(); ++i) {
        emit(left[0], left[i], left[i + 1]);
    }
    return triangles;
}

} // namespace Content
