/*
 * Pins the easing curves to numbers: at their ends, at points that can be worked out by hand, and
 * by sampling for curves that leave the range from 0 to 1. The optional parameters and the names
 * follow. The loops cast 0 to Count - 1 to Ease, so they rely on the enum values running from zero
 * without gaps.
 */
#include "platform/tween/Easing.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace Platform;

namespace {

std::string NameOf(Ease ease) {
    return std::string(Easing::Name(ease));
}

TEST(Easing, EveryCurveStartsAtZeroAndEndsAtOne) {
    for (int i = 0; i < Easing::Count; ++i) {
        Ease ease = Ease(i);
        // The ends are compared exactly, without a tolerance, so a formula that merely comes close
        // to 0 or 1 is not enough.
        EXPECT_EQ(Easing::Evaluate(ease, 0), 0.0) << NameOf(ease);
        EXPECT_EQ(Easing::Evaluate(ease, 1), 1.0) << NameOf(ease);
        // Just inside the ends the curves meet them (the exponential ones within their 2^-10 step).
        EXPECT_NEAR(Easing::Evaluate(ease, 1e-9), 0.0, 1e-3) << NameOf(ease);
        EXPECT_NEAR(Easing::Evaluate(ease, 1 - 1e-9), 1.0, 1e-3) << NameOf(ease);
    }
}

struct Midpoint {
    Ease ease;
    double t;
    double expected;
};

TEST(Easing, KnownValues) {
    // The in-out curves squeeze the in curve into the first half: InOutQuad at 0.25 is 2 x 0.25^2
    // = 0.125, and at 0.75 it mirrors to 1 - 0.125 = 0.875. OutBounce at 0.5 is on its second arc,
    // 7.5625 x (0.5 - 1.5 / 2.75)^2 + 0.75 = 0.765625; InBounce is 1 minus that, 0.234375, and
    // InOutBounce at 0.25 is half of it, 0.1171875.
    const Midpoint cases[] = {
        {Ease::Linear, 0.5, 0.5},
        {Ease::InSine, 0.5, 1 - std::sqrt(0.5)},
        {Ease::OutSine, 0.5, std::sqrt(0.5)},
        {Ease::InOutSine, 0.5, 0.5},
        {Ease::InOutSine, 0.25, (1 - std::sqrt(0.5)) / 2},
        {Ease::InQuad, 0.5, 0.25},
        {Ease::OutQuad, 0.5, 0.75},
        {Ease::InOutQuad, 0.25, 0.125},
        {Ease::InOutQuad, 0.75, 0.875},
        {Ease::InCubic, 0.5, 0.125},
        {Ease::OutCubic, 0.5, 0.875},
        {Ease::InOutCubic, 0.25, 0.0625},
        {Ease::InQuart, 0.5, 0.0625},
        {Ease::OutQuart, 0.5, 0.9375},
        {Ease::InOutQuart, 0.25, 0.03125},
        {Ease::InQuint, 0.5, 0.03125},
        {Ease::OutQuint, 0.5, 0.96875},
        {Ease::InOutQuint, 0.75, 1 - 0.015625},
        {Ease::InExpo, 0.5, 0.03125},
        {Ease::OutExpo, 0.5, 0.96875},
        {Ease::InOutExpo, 0.5, 0.5},
        {Ease::InCirc, 0.5, 1 - std::sqrt(0.75)},
        {Ease::OutCirc, 0.5, std::sqrt(0.75)},
        {Ease::InOutCirc, 0.5, 0.5},
        {Ease::InBack, 0.5, 2.70158 * 0.125 - 1.70158 * 0.25},
        {Ease::OutBack, 0.5, 1 - (2.70158 * 0.125 - 1.70158 * 0.25)},
        {Ease::InOutBack, 0.5, 0.5},
        {Ease::OutBounce, 0.5, 0.765625},
        {Ease::InBounce, 0.5, 0.234375},
        {Ease::InOutBounce, 0.5, 0.5},
        {Ease::InOutBounce, 0.25, 0.1171875},
        // Elastic, period 0.3 and amplitude 1: -2^(10t-10) sin((10t - 10.75) 2pi/3).
        {Ease::InElastic, 0.5, -std::pow(2.0, -5) * std::sin((5 - 10.75) * 2 * M_PI / 3)},
        {Ease::OutElastic, 0.5, 1 + std::pow(2.0, -5) * std::sin((5 - 0.75) * 2 * M_PI / 3)},
        {Ease::InOutElastic, 0.5, 0.5},
        // Three linear strokes by default: up by t = 1/3, back down by 2/3, up again.
        {Ease::Flash, 1.0 / 6, 0.5},
        {Ease::Flash, 0.5, 0.5},
        {Ease::Flash, 2.0 / 3, 0.0},
        {Ease::InFlash, 1.0 / 6, 0.25},
        {Ease::OutFlash, 1.0 / 6, 0.75},
        {Ease::InOutFlash, 1.0 / 6, 0.5},
    };
    for (const Midpoint& c : cases) {
        EXPECT_NEAR(Easing::Evaluate(c.ease, c.t), c.expected, 1e-9) << NameOf(c.ease) << " at " << c.t;
    }
}

TEST(Easing, OvershootingCurvesLeaveTheRangeAndOthersDoNot) {
    // Samples 1001 points, both ends included. Starting from 0 and 1 means that low drops below 0
    // or high rises above 1 only when a sample lies outside the range.
    auto extremes = [](Ease ease) {
        double low = 0;
        double high = 1;
        for (int i = 0; i <= 1000; ++i) {
            double value = Easing::Evaluate(ease, i / 1000.0);
            low = std::min(low, value);
            high = std::max(high, value);
        }
        return std::pair{low, high};
    };
    for (int i = 0; i < Easing::Count; ++i) {
        Ease ease = Ease(i);
        auto [low, high] = extremes(ease);
        // Bounce and flash curves reverse direction but stay between 0 and 1, so they are not in
        // this list.
        bool overshoots = ease == Ease::InBack || ease == Ease::OutBack || ease == Ease::InOutBack ||
                          ease == Ease::InElastic || ease == Ease::OutElastic || ease == Ease::InOutElastic;
        EXPECT_EQ(low < -1e-9 || high > 1 + 1e-9, overshoots) << NameOf(ease) << " " << low << " " << high;
    }
    // The back curves overshoot by about 10 % with the standard overshoot.
    EXPECT_NEAR(extremes(Ease::OutBack).second, 1.1, 0.005);
    EXPECT_NEAR(extremes(Ease::InBack).first, -0.1, 0.005);
}

TEST(Easing, ParametersShapeBackElasticAndFlash) {
    // No overshoot makes back a plain cubic.
    EXPECT_NEAR(Easing::Evaluate(Ease::InBack, 0.5, 0), 0.125, 1e-12);
    // Flash: the amplitude counts the strokes; an even count ends back at the start.
    EXPECT_NEAR(Easing::Evaluate(Ease::Flash, 0.5, 2), 1.0, 1e-12);
    EXPECT_EQ(Easing::Evaluate(Ease::Flash, 1, 2), 0.0);
    EXPECT_EQ(Easing::Evaluate(Ease::InOutFlash, 1, 4), 0.0);
    EXPECT_EQ(Easing::Evaluate(Ease::Flash, 1, 5), 1.0);
    // A positive period makes the later strokes shallower: of five strokes, the first fall reaches down
    // to 0.25 and the second only to 0.75.
    EXPECT_NEAR(Easing::Evaluate(Ease::Flash, 0.4, 5, 1), 0.25, 1e-12);
    EXPECT_NEAR(Easing::Evaluate(Ease::Flash, 0.8, 5, 1), 0.75, 1e-12);
    // A larger elastic amplitude swings wider.
    EXPECT_GT(std::abs(Easing::Evaluate(Ease::OutElastic, 0.1, 2) - 1),
              std::abs(Easing::Evaluate(Ease::OutElastic, 0.1) - 1));
}

TEST(Easing, NamesRoundTripAndTheDefaultIsOutQuad) {
    EXPECT_EQ(Easing::Default(), Ease::OutQuad);
    for (int i = 0; i < Easing::Count; ++i) {
        Ease parsed = Ease::Linear;
        ASSERT_TRUE(Easing::Parse(Easing::Name(Ease(i)), parsed)) << i;
        EXPECT_EQ(parsed, Ease(i));
    }
    Ease parsed = Ease::Linear;
    // Parsing ignores case.
    EXPECT_TRUE(Easing::Parse("inoutsine", parsed));
    EXPECT_EQ(parsed, Ease::InOutSine);
    // An unknown name must leave the output as it was, still InOutSine from the call before.
    EXPECT_FALSE(Easing::Parse("InOutWobble", parsed));
    EXPECT_EQ(parsed, Ease::InOutSine);
}

} // namespace
