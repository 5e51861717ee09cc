/*
 * Schedules and cancels reminders through the phone's notification service, which knows them by
 * number while the game uses text ids. Registering records the number returned for an id, and
 * cancelling looks it up again. Each change to the map is also put into the value store when there
 * is one, and Initialize reads it back so that reminders from an earlier run can still be
 * cancelled by id.
 */
#include "services/notifications/AndroidNotificationSystem.h"

#include "core/storage/StoredValues.h"
#include "platform/sdk/SdkRegistry.h"

namespace Notifications {

using Platform::Sdk::SdkRegistry;

AndroidNotificationSystem::AndroidNotificationSystem(std::string channelId, std::string channelName,
                                                     std::string channelDescription, std::string smallIcon,
                                                     std::string largeIcon)
    : _channelId(std::move(channelId)), _channelName(std::move(channelName)),
      _channelDescription(std::move(channelDescription)), _smallIcon(std::move(smallIcon)),
      _largeIcon(std::move(largeIcon)) {}

void AndroidNotificationSystem::Initialize() {
    // The channel comes first because notifications are sent to it by its id.
    SdkRegistry::LocalNotifications()->RegisterNotificationChannel(
        {_channelId, _channelName, _channelDescription, Platform::Sdk::NotificationImportance::High});
    auto empty = std::make_shared<NotificationIds>();
    Core::DataSaver* store = DataStore();
    // Without a store there is nothing to read, so the map starts empty rather than null.
    if (store == nullptr) {
        _notificationIds = empty;
        return;
    }
    // A stored null (all cancelled) stays null; another type is an empty map, with one warning.
    Core::StoredValueRepairs repairs;
    _notificationIds = Core::StoredValues::NotificationMap(*store, DataIdsKey, repairs);
    Core::StoredValues::Warn(repairs);
}

void AndroidNotificationSystem::RegisterNotification(const std::string& id, const std::string& title,
                                                     const std::string& text, DateTime fireTime,
                                                     const std::string& smallIcon,
                                                     const std::string& largeIcon) {
    // The number is known only once the service has accepted the notification, so the map is
    // updated afterwards.
    const int number = SdkRegistry::LocalNotifications()->SendNotification(
        {title, text, smallIcon, largeIcon, fireTime}, _channelId);
    // The map is null after a stored null was read, or when Initialize has not run.
    if (!_notificationIds) {
        _notificationIds = std::make_shared<NotificationIds>();
    }
    _notificationIds->Set(Platform::Net::String::Make(id), number);
    StoreIds(_notificationIds);
}

void AndroidNotificationSystem::UnregisterNotification(const std::string& id) {
    int32_t number = 0;
    // A null map or an unknown id ends here, with neither the service nor the store touched.
    if (!_notificationIds || !_notificationIds->TryGetValue(id, number)) {
        return;
    }
    SdkRegistry::LocalNotifications()->CancelNotification(number);
    _notificationIds->Remove(id);
    StoreIds(_notificationIds);
}

void AndroidNotificationSystem::UnregisterAllNotifications() {
    SdkRegistry::LocalNotifications()->CancelAllNotifications();
    // Only the stored value becomes null; the next registration puts the map in memory back into
    // the store.
    StoreIds(nullptr);
}

Core::DataSaver* AndroidNotificationSystem::DataStore() {
    // Asks whether the store is registered only until the reference has resolved, so Value() is
    // not called while there is no store to find.
    if (!_dataSaver.HasResolved() && !Core::ManagersSystem::ManagersHolder::Contains<Core::DataSaver>()) {
        return nullptr;
    }
    return &_dataSaver.Value();
}

// The store holds the very map, so later changes reach the next save even without another put.
void AndroidNotificationSystem::StoreIds(std::shared_ptr<NotificationIds> ids) {
    if (Core::DataSaver* store = DataStore()) {
        store->PutData(DataIdsKey, std::move(ids));
    }
}

} // namespace Notifications
