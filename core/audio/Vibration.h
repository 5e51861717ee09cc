#pragma once

#include <cstdint>
#include <span>

namespace Core::Audio {

// The phone's vibrator, reached the way the phone build does: on first use it takes the current
// activity and asks it for the system service "vibrator", and keeps both; every call is then one call
// on that service with the service's own argument types (64-bit milliseconds, 32-bit repeat index).
// With no vibrator service every call does nothing, with one warning. Main thread only.
class Vibration {
public:
    static void Vibrate(int64_t milliseconds);
    // The service's default vibration.
    static void Vibrate();
    static void Vibrate(std::span<const int64_t> pattern, int32_t repeat);
    static void Cancel();
    // True without asking the device.
    static bool HasVibrator() { return true; }
    static bool isAndroid() { return true; }
};

} // namespace Core::Audio
