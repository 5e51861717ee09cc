#pragma once

#include "platform/device/SystemService.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace Platform {

// The phone's vibrator service, with the calls of the operating system's own: found under the service
// name "vibrator"; durations and pattern entries are 64-bit milliseconds, the repeat index 32-bit
// (-1 = play the pattern once). Main thread only.
class Vibrator : public SystemService {
public:
    static constexpr std::string_view ServiceName = "vibrator";

    virtual bool HasVibrator() const = 0;
    virtual void Vibrate(int64_t milliseconds) = 0;
    // The device's default vibration.
    virtual void Vibrate() = 0;
    // Alternating off and on durations, starting with off; repeats from index `repeat` until cancelled.
    virtual void Vibrate(std::span<const int64_t> pattern, int32_t repeat) = 0;
    virtual void Cancel() = 0;
};

} // namespace Platform
