#pragma once

namespace Platform {

// The engine's handheld device calls.
class Handheld {
public:
    // The device's default vibration, through the vibrator service; nothing when there is none.
    static void Vibrate();
};

} // namespace Platform
