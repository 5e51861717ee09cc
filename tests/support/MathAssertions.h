/*
 * Compares two vectors within a tolerance and yields a gtest result that carries the failure text.
 */
#pragma once

#include "platform/engine/Math.h"

#include <glm/gtc/epsilon.hpp>
#include <gtest/gtest.h>

namespace Testing {

// EXPECT_TRUE(Near(actual, expected)) with both vectors printed when they differ.
inline ::testing::AssertionResult Near(const Platform::Vector3& actual, const Platform::Vector3& expected,
                                       float epsilon = 1e-4f) {
    // Each component must differ by less than epsilon: with the default, 0.00005 passes and 0.0002
    // fails.
    if (glm::all(glm::epsilonEqual(actual, expected, epsilon))) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") != (" << expected.x << ", "
           << expected.y << ", " << expected.z << ")";
}

} // namespace Testing
