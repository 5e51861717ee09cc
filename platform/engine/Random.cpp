#include "platform/engine/Random.h"

#include <chrono>
#include <random>

namespace Platform {

void Random::InitState(uint32_t seed) {
    // Spread the seed over the four words the way a linear congruential generator would.
    _x = seed;
    _y = _x * 1812433253u + 1;
    _z = _y * 1812433253u + 1;
    _w = _z * 1812433253u + 1;
    if ((_x | _y | _z | _w) == 0) {
        _w = 88675123;
    }
}

uint32_t Random::NondeterministicSeed() {
    uint32_t seed = 0;
    try {
        std::random_device source;
        seed = source();
    } catch (const std::exception&) {
        // No entropy device: the clock still differs from one launch to the next.
    }
    auto ticks = uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                 uint64_t(std::chrono::system_clock::now().time_since_epoch().count());
    return seed ^ uint32_t(ticks) ^ uint32_t(ticks >> 32);
}

uint32_t Random::Next() {
    uint32_t t = _x ^ (_x << 11);
    _x = _y;
    _y = _z;
    _z = _w;
    _w = _w ^ (_w >> 19) ^ t ^ (t >> 8);
    return _w;
}

float Random::value() {
    return float(Next() & 0x7FFFFF) / float(0x7FFFFF);
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) {
        return minInclusive;
    }
    uint64_t span = uint64_t(int64_t(maxExclusive) - int64_t(minInclusive));
    return int(int64_t(minInclusive) + int64_t(Next() % span));
}

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * value();
}

} // namespace Platform
