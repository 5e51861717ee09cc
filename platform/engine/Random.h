#pragma once

#include <cstdint>

namespace Platform {

// The engine's random generator (xorshift128): one process-wide stream, seedable for repeatable runs.
// Main thread only.
class Random {
public:
    static void InitState(uint32_t seed);
    // A seed from the machine's entropy source, different on every launch.
    static uint32_t NondeterministicSeed();
    // A float in [0, 1], both ends included.
    static float value();
    // An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // A float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);

private:
    static uint32_t Next();
    static inline uint32_t _x = 123456789, _y = 362436069, _z = 521288629, _w = 88675123;
};

} // namespace Platform
