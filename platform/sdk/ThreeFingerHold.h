#pragma once

#include <cstdint>
#include <map>

namespace Platform::Sdk {

// Recognises three (or more) fingers held down together, still, for a while: the phone's way to open the
// debug panel, where there is no F1 key. Positions are the touch events' normalised [0, 1] coordinates,
// times milliseconds on one clock. Main thread only.
class ThreeFingerHold {
public:
    static constexpr int Fingers = 3;
    static constexpr uint32_t DefaultHoldMilliseconds = 1000;
    // How far a finger may drift, as a fraction of the screen, before the hold no longer counts.
    static constexpr float DefaultSlop = 0.05f;

    explicit ThreeFingerHold(uint32_t holdMilliseconds = DefaultHoldMilliseconds, float slop = DefaultSlop)
        : _holdMilliseconds(holdMilliseconds), _slop(slop) {}

    void FingerDown(int64_t finger, float x, float y, uint32_t time);
    void FingerMotion(int64_t finger, float x, float y);
    void FingerUp(int64_t finger);

    // True once per hold, at the first call at least the hold time after the third finger came down
    // (and none of the held fingers moved). The next hold needs the fingers lifted below three first.
    bool Update(uint32_t now);

private:
    struct Touch {
        float x = 0, y = 0;
    };

    std::map<int64_t, Touch> _down;
    uint32_t _holdMilliseconds;
    float _slop;
    bool _armed = false; // three fingers are down and still
    bool _used = false;  // this hold has fired or was spoilt by a movement
    uint32_t _since = 0;
};

} // namespace Platform::Sdk
