/*
 * Remembers where each finger landed and starts timing when the third arrives; Update must be
 * polled for the hold to fire.
 */
#include "platform/sdk/ThreeFingerHold.h"

#include <cmath>

namespace Platform::Sdk {

void ThreeFingerHold::FingerDown(int64_t finger, float x, float y, uint32_t time) {
    _down[finger] = Touch{x, y};
    if (int(_down.size()) >= Fingers && !_armed && !_used) {
        _armed = true;
        _since = time;
    }
}

void ThreeFingerHold::FingerMotion(int64_t finger, float x, float y) {
    auto touch = _down.find(finger);
    if (touch == _down.end() || !_armed) {
        return;
    }
    // Measured from the landing point, so slow drift adds up: with a slop of 0.05, moving 0.04
    // along both axes gives about 0.057 and spoils the hold.
    if (std::hypot(x - touch->second.x, y - touch->second.y) > _slop) {
        _armed = false;
        _used = true;
    }
}

void ThreeFingerHold::FingerUp(int64_t finger) {
    _down.erase(finger);
    if (int(_down.size()) < Fingers) {
        _armed = false;
        _used = false;
    }
}

bool ThreeFingerHold::Update(uint32_t now) {
    // Unsigned difference: right across the clock's wrap-around too.
    if (!_armed || now - _since < _holdMilliseconds) {
        return false;
    }
    _armed = false;
    _used = true;
    return true;
}

} // namespace Platform::Sdk
