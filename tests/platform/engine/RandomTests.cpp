/*
 * Checks that the random stream repeats for the same seed and that both kinds of range keep to
 * their limits.
 */
#include "platform/engine/Random.h"

#include <gtest/gtest.h>
#include <vector>

using namespace Platform;

namespace {

TEST(Random, SameSeedSameStream) {
    Random::InitState(7);
    std::vector<int> first;
    for (int i = 0; i < 16; ++i) {
        first.push_back(Random::Range(0, 1000));
    }
    Random::InitState(7);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(Random::Range(0, 1000), first[size_t(i)]);
    }
}

TEST(Random, RangesKeepToTheirBounds) {
    Random::InitState(42);
    std::vector<int> hits(4, 0);
    for (int i = 0; i < 4000; ++i) {
        int value = Random::Range(-2, 2); // max exclusive
        ASSERT_GE(value, -2);
        ASSERT_LT(value, 2);
        // Shifts the values -2 to 1 onto the slots 0 to 3.
        ++hits[size_t(value + 2)];
        float f = Random::Range(0.5f, 1.5f); // max inclusive
        ASSERT_GE(f, 0.5f);
        ASSERT_LE(f, 1.5f);
    }
    for (int count : hits) {
        EXPECT_GT(count, 850); // about 1000 each
    }
    // An empty or reversed range gives back its lower argument instead of failing.
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 3), 5);
}

} // namespace
