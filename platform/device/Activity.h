#pragma once

#include "platform/device/SystemService.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace Platform {

// The running app as the phone's operating system sees it: the entry to its system services, looked up
// by name as the game's code does on the phone ("vibrator"). On the desktop the services are stand-ins
// (DesktopVibrator). Services are shared: a caller may keep one for the whole run. Main thread only.
class Activity {
public:
    static Activity& Current();

    // The service of that name, or null.
    std::shared_ptr<SystemService> GetSystemService(std::string_view name) const;
    // Installs a service (a platform back end, or a test's stand-in). Callers that kept the previous one
    // keep using it.
    void SetSystemService(std::string name, std::shared_ptr<SystemService> service);

private:
    Activity();
    std::map<std::string, std::shared_ptr<SystemService>, std::less<>> _services;
};

} // namespace Platform
