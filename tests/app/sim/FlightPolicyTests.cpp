#include "app/sim/FlightPolicy.h"

#include <gtest/gtest.h>

using App::Sim::FlightPolicy;

namespace {

TEST(FlightPolicySteer, HeadsForTheTargetAndHoldsOnceTheMotionLeftCarriesIt) {
    struct Case {
        float position, velocity, target;
        int expected;
    };
    const Case cases[] = {
        {0, 0, 5, 1},     // at rest below the target: toward the maximum side
        {0, 0, -5, -1},   // above it: toward the minimum
        {4.98f, 0, 5, 0}, // close enough
        {4, 8, 5, 0},     // coasting covers the last metre (8 m/s × about 0.18 s)
        {0, 8, 5, 1},     // coasting falls short
        {0, -8, 5, 1},    // moving away: turn round
        {6, 8, 5, -1},    // past it and still going
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FlightPolicy::Steer(c.position, c.velocity, c.target, 0.75f), c.expected)
            << c.position << " at " << c.velocity << " toward " << c.target;
    }
}

} // namespace
