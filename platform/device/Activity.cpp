/*
 * Holds one process-wide table of services keyed by name, filled with a desktop vibrator when
 * Current() first runs and open to replacement afterwards.
 */
#include "platform/device/Activity.h"

#include "platform/device/DesktopVibrator.h"

namespace Platform {

Activity::Activity() {
    _services[std::string(Vibrator::ServiceName)] = std::make_shared<DesktopVibrator>();
}

Activity& Activity::Current() {
    static Activity activity;
    return activity;
}

std::shared_ptr<SystemService> Activity::GetSystemService(std::string_view name) const {
    auto it = _services.find(name);
    return it == _services.end() ? nullptr : it->second;
}

// Assigning through the key replaces a service already under that name.
void Activity::SetSystemService(std::string name, std::shared_ptr<SystemService> service) {
    _services[std::move(name)] = std::move(service);
}

} // namespace Platform
