#pragma once

#include <cstdint>

namespace Platform {

// Frame and physics timing as game code reads it. Inside FixedUpdate, deltaTime is the fixed step.
// Game time is kept in whole microseconds so that exact steps stay exact.
class Time {
public:
    static float deltaTime() { return _deltaTime; }
    static float unscaledDeltaTime() { return _unscaledDeltaTime; }
    static double time() { return double(_timeTicks) * 1e-6; }
    static double unscaledTime() { return double(_unscaledTicks) * 1e-6; }
    static int64_t timeTicks() { return _timeTicks; }
    static float fixedDeltaTime() { return _fixedDeltaTime; }
    static uint64_t frameCount() { return _frameCount; }
    static float timeScale() { return _timeScale; }
    static void SetTimeScale(float scale) { _timeScale = scale < 0 ? 0 : scale; }
    static bool inFixedTimeStep() { return _inFixedStep; }

private:
    friend class Engine;
    static inline float _deltaTime = 0;
    static inline float _unscaledDeltaTime = 0;
    static inline int64_t _timeTicks = 0;
    static inline int64_t _unscaledTicks = 0;
    static inline float _fixedDeltaTime = 0.02f;
    static inline uint64_t _frameCount = 0;
    static inline float _timeScale = 1;
    static inline bool _inFixedStep = false;
};

} // namespace Platform
