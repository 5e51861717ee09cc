#include "gameplay/flight/SightLine.h"

#include <gtest/gtest.h>

namespace {
using namespace Platform;
namespace SightLine = Gameplay::Fly::SightLine;

TEST(SightLine, ASegmentMeetsABoxOnlyBetweenItsEnds) {
    const Vector3 low{-1, -1, -1}, high{1, 1, 1};
    struct Case {
        Vector3 from, to;
        bool hits;
    };
    const Case cases[] = {
        {{-5, 0, 0}, {5, 0, 0}, true},        // straight through
        {{-5, 0, 0}, {-2, 0, 0}, false},      // stops short of it
        {{-5, 2, 0}, {5, 2, 0}, false},       // passes over it
        {{0, 0, 0}, {5, 5, 5}, true},         // starts inside
        {{-5, -5, 0}, {5, 5, 0}, true},       // crosses a corner diagonally
        {{-5, 1.5f, 0}, {5, 1.5f, 0}, false}, // parallel to a face, outside
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SightLine::SegmentHitsBox(c.from, c.to, low, high), c.hits)
            << c.from.x << "," << c.from.y << " to " << c.to.x << "," << c.to.y;
    }
    // A bar ten long turned an eighth about x lies along y = -z: a segment through the corner of the square
    // around its sweep misses it, one along the bar's own line meets it.
    const Matrix4 bar = glm::rotate(Matrix4(1), glm::radians(45.0f), Vector3{1, 0, 0});
    const Vector3 barLow{-0.5f, -0.5f, -5}, barHigh{0.5f, 0.5f, 5};
    EXPECT_FALSE(SightLine::SegmentHitsPlacedBox({-5, 3, 3}, {5, 3, 3}, barLow, barHigh, bar));
    EXPECT_TRUE(SightLine::SegmentHitsPlacedBox({-5, -3, 3}, {5, -3, 3}, barLow, barHigh, bar));
    // Scaled and moved, the placed box follows.
    const Matrix4 moved = glm::scale(glm::translate(Matrix4(1), Vector3{0, 10, 0}), Vector3{1, 4, 1});
    EXPECT_TRUE(SightLine::SegmentHitsPlacedBox({-5, 13.5f, 0}, {5, 13.5f, 0}, low, high, moved));
    EXPECT_FALSE(SightLine::SegmentHitsPlacedBox({-5, 14.5f, 0}, {5, 14.5f, 0}, low, high, moved));
}

} // namespace
