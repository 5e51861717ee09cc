/*
 * Passes reminder calls unchanged to the one back end given at construction. The constructor
 * initialises that back end, so callers can register and cancel as soon as the manager exists.
 */
#include "services/notifications/NotificationsManager.h"

#include "platform/engine/Exceptions.h"

namespace Notifications {

NotificationsManager::NotificationsManager(std::shared_ptr<INotificationSystem> currentNotificationSystem)
    : _currentNotificationSystem(std::move(currentNotificationSystem)) {
    // Refusing null here lets the other methods use the pointer unchecked. An exception from here
    // or from Initialize means that no manager is created.
    if (!_currentNotificationSystem) {
        throw Platform::NullReferenceException();
    }
    _currentNotificationSystem->Initialize();
}

void NotificationsManager::RegisterNotification(const std::string& id, const std::string& title,
                                                const std::string& text, DateTime fireTime,
                                                const std::string& smallIcon, const std::string& largeIcon) {
    _currentNotificationSystem->RegisterNotification(id, title, text, fireTime, smallIcon, largeIcon);
}

void NotificationsManager::UnregisterNotification(const std::string& id) {
    _currentNotificationSystem->UnregisterNotification(id);
}

void NotificationsManager::UnregisterAllNotifications() {
    _currentNotificationSystem->UnregisterAllNotifications();
}

} // namespace Notifications
