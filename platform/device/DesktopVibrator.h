#pragma once

#include "platform/device/Vibrator.h"

#include <vector>

namespace Platform {

// The desktop's stand-in for the vibrator: nothing shakes, every request is logged and kept, in order,
// for tests and the debug panel to read.
class DesktopVibrator final : public Vibrator {
public:
    struct Request {
        enum class Kind { Duration, Default, Pattern, Cancel };
        Kind kind;
        int64_t milliseconds = 0; // Duration
        std::vector<int64_t> pattern;
        int32_t repeat = -1; // Pattern
    };

    bool HasVibrator() const override { return true; }
    void Vibrate(int64_t milliseconds) override;
    void Vibrate() override;
    void Vibrate(std::span<const int64_t> pattern, int32_t repeat) override;
    void Cancel() override;

    const std::vector<Request>& requests() const { return _requests; }
    void ClearRequests() { _requests.clear(); }

private:
    std::vector<Request> _requests;
};

} // namespace Platform
