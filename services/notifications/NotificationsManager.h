#pragma once

#include "core/registry/IManager.h"
#include "services/notifications/INotificationSystem.h"

#include <memory>
#include <string>

namespace Notifications {

// The registered notification service: forwards every call, unchanged, to its one back end, which it
// initialises at construction. Created by the start-up sequence and kept for the whole run.
class NotificationsManager : public Core::ManagersSystem::IManager {
public:
    explicit NotificationsManager(std::shared_ptr<INotificationSystem> currentNotificationSystem);

    void RegisterNotification(const std::string& id, const std::string& title, const std::string& text,
                              DateTime fireTime, const std::string& smallIcon, const std::string& largeIcon);
    void UnregisterNotification(const std::string& id);
    void UnregisterAllNotifications();

    INotificationSystem& notificationSystem() const { return *_currentNotificationSystem; }

private:
    std::shared_ptr<INotificationSystem> _currentNotificationSystem;
};

} // namespace Notifications
