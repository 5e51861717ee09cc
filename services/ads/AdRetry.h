#pragma once

#include <algorithm>
#include <cmath>

namespace Core::Ads {

// The back-off of the full-screen ad components: after the n-th consecutive failed load the next load
// waits 2^min(6, n) seconds: 2, 4, 8, 16, 32, 64, 64, ...
class AdRetry {
public:
    static constexpr int MaxExponent = 6;
    static double DelaySeconds(int retryAttempt) {
        return std::ldexp(1.0, std::min(MaxExponent, retryAttempt));
    }
};

} // namespace Core::Ads
