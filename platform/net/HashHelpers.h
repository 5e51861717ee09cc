#pragma once

#include <cstdint>

namespace Platform::Net {

// .NET's dictionary sizes: the bucket count is a prime from a fixed table (then the next suitable prime),
// and a full dictionary grows to the prime at or above twice its count.
class HashHelpers {
public:
    // The smallest table prime at or above `min` (min >= 0).
    static int32_t GetPrime(int32_t min);
    static int32_t ExpandPrime(int32_t oldSize);
};

} // namespace Platform::Net
