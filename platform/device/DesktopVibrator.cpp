/*
 * Turns every vibration call into one log line and one Request appended to a single list, so
 * durations, patterns and cancels keep the order in which they were made.
 */
#include "platform/device/DesktopVibrator.h"

#include "platform/engine/Log.h"

#include <fmt/ranges.h>

namespace Platform {

void DesktopVibrator::Vibrate(int64_t milliseconds) {
    Log::Info("Vibrator: vibrate {} ms", milliseconds);
    _requests.push_back(Request{Request::Kind::Duration, milliseconds, {}, -1});
}

void DesktopVibrator::Vibrate() {
    Log::Info("Vibrator: vibrate (default)");
    _requests.push_back(Request{Request::Kind::Default, 0, {}, -1});
}

// The pattern is copied into the request, since the span only borrows the caller's array.
void DesktopVibrator::Vibrate(std::span<const int64_t> pattern, int32_t repeat) {
    Log::Info("Vibrator: vibrate pattern [{}] repeat {}", fmt::join(pattern, ", "), repeat);
    _requests.push_back(Request{Request::Kind::Pattern, 0, {pattern.begin(), pattern.end()}, repeat});
}

void DesktopVibrator::Cancel() {
    Log::Info("Vibrator: cancel");
    _requests.push_back(Request{Request::Kind::Cancel, 0, {}, -1});
}

} // namespace Platform
