/*
 * Looks the vibrator up on each call, so a service replaced through Activity takes effect at once.
 */
#include "platform/device/Handheld.h"

#include "platform/device/Activity.h"
#include "platform/device/Vibrator.h"

namespace Platform {

void Handheld::Vibrate() {
    auto vibrator =
        std::dynamic_pointer_cast<Vibrator>(Activity::Current().GetSystemService(Vibrator::ServiceName));
    if (vibrator) {
        vibrator->Vibrate();
    }
}

} // namespace Platform
