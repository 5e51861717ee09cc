#pragma once

namespace Platform {

// Screen sleep time-out values besides a number of seconds of inactivity.
struct SleepTimeout {
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;
};

} // namespace Platform
