/*
 * Forwards vibration requests to the device's vibrator service. The service is looked up once, on
 * the first request, and the overloads and Cancel share the result. Without the service these
 * calls do nothing.
 */
#include "core/audio/Vibration.h"

#include "platform/device/Activity.h"
#include "platform/device/Vibrator.h"
#include "platform/engine/Log.h"

#include <memory>

namespace Core::Audio {
namespace {

struct Bridge {
    Platform::Activity* currentActivity = nullptr;
    std::shared_ptr<Platform::Vibrator> vibrator;
};

// Made once, on first use, and kept for the run.
Bridge& Service() {
    static Bridge bridge = [] {
        Bridge made;
        made.currentActivity = &Platform::Activity::Current();
        // A missing service or one of another type casts to null, and that null is kept too: the
        // warning appears once and the lookup is not repeated.
        made.vibrator = std::dynamic_pointer_cast<Platform::Vibrator>(
            made.currentActivity->GetSystemService(Platform::Vibrator::ServiceName));
        if (!made.vibrator) {
            Platform::Log::Warning("Vibration: the device has no \"{}\" service; vibrations are ignored.",
                                   Platform::Vibrator::ServiceName);
        }
        return made;
    }();
    return bridge;
}

} // namespace

void Vibration::Vibrate(int64_t milliseconds) {
    if (auto& vibrator = Service().vibrator) {
        vibrator->Vibrate(milliseconds);
    }
}

void Vibration::Vibrate() {
    if (auto& vibrator = Service().vibrator) {
        vibrator->Vibrate();
    }
}

void Vibration::Vibrate(std::span<const int64_t> pattern, int32_t repeat) {
    if (auto& vibrator = Service().vibrator) {
        vibrator->Vibrate(pattern, repeat);
    }
}

void Vibration::Cancel() {
    // Cancel may be the first call made, in which case it performs the lookup.
    if (auto& vibrator = Service().vibrator) {
        vibrator->Cancel();
    }
}

} // namespace Core::Audio
