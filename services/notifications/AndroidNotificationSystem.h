#pragma once

#include "core/registry/ManagerReference.h"
#include "core/storage/DataSaver.h"
#include "platform/net/Dictionary.h"
#include "platform/net/String.h"
#include "services/notifications/INotificationSystem.h"

#include <memory>
#include <string>

namespace Notifications {

// The back end for the phone OS, over its local-notification service (Platform::Sdk). It remembers,
// in the value store under "AndroidNotifications", which OS number belongs to which of the game's
// text ids; without a value store the map lives in memory only. It never asks for a save: the next
// periodic save writes the map.
class AndroidNotificationSystem : public INotificationSystem {
public:
    static constexpr const char* DataIdsKey = "AndroidNotifications";
    using NotificationIds = Platform::Net::Dictionary<Platform::Net::StringPtr, int32_t>;

    AndroidNotificationSystem(std::string channelId, std::string channelName, std::string channelDescription,
                              std::string smallIcon, std::string largeIcon);

    // Registers the channel (importance high) and reads the id map from the value store; a stored null
    // stays null until the next registration makes a new map.
    void Initialize() override;
    // Schedules the notification with the registration's icons; the id now maps to the new OS number
    // (an earlier notification under the same id is not cancelled).
    void RegisterNotification(const std::string& id, const std::string& title, const std::string& text,
                              DateTime fireTime, const std::string& smallIcon,
                              const std::string& largeIcon) override;
    void UnregisterNotification(const std::string& id) override;
    // Cancels every notification of the app and stores null under "AndroidNotifications"; the map in
    // memory is left as it was.
    void UnregisterAllNotifications() override;

    const std::shared_ptr<NotificationIds>& notificationIds() const { return _notificationIds; }

private:
    // The value store, or null while none is registered.
    Core::DataSaver* DataStore();
    void StoreIds(std::shared_ptr<NotificationIds> ids);

    std::string _channelId;
    std::string _channelName;
    std::string _channelDescription;
    std::string _smallIcon;
    std::string _largeIcon;
    std::shared_ptr<NotificationIds> _notificationIds;
    Core::ManagersSystem::ManagerReference<Core::DataSaver> _dataSaver;
};

} // namespace Notifications
