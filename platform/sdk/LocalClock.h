#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Platform::Sdk {

// A date and time on the device's local wall clock, to the second. Arithmetic is plain wall-clock
// arithmetic (adding a day adds 24 hours), as the notification service takes its fire times.
using LocalDateTime = std::chrono::local_seconds;

// The device's local date and time, replaceable so that tests can stand at 18:44 on a chosen day.
// Main thread only.
class LocalClock {
public:
    static LocalDateTime Now();
    // Replaces the clock; an empty function restores the device's.
    static void SetOverride(std::function<LocalDateTime()> now);

    static LocalDateTime Make(int year, unsigned month, unsigned day, int hour = 0, int minute = 0,
                              int second = 0);
    // "2024-05-01T18:45:00".
    static std::string ToText(LocalDateTime time);
    // The form ToText writes; nothing for anything else.
    static std::optional<LocalDateTime> Parse(std::string_view text);
};

} // namespace Platform::Sdk
