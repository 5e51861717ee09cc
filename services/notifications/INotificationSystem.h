#pragma once

#include "platform/sdk/LocalClock.h"

#include <string>

namespace Notifications {

// A local date and time on the device's wall clock.
using DateTime = Platform::Sdk::LocalDateTime;

// A back end of local reminder notifications, addressed by the game's own text ids.
class INotificationSystem {
public:
    virtual ~INotificationSystem() = default;
    virtual void Initialize() = 0;
    virtual void RegisterNotification(const std::string& id, const std::string& title,
                                      const std::string& text, DateTime fireTime,
                                      const std::string& smallIcon, const std::string& largeIcon) = 0;
    virtual void UnregisterNotification(const std::string& id) = 0;
    virtual void UnregisterAllNotifications() = 0;
};

} // namespace Notifications
