#pragma once

#include "platform/sdk/ILocalNotifications.h"

#include <filesystem>

namespace Platform::Sdk {

// Desktop stand-in of the local-notification service. Channels and scheduled notifications live in
// "notifications.json" in the data folder, which is read at every call and written atomically after
// every change, so it always shows the schedule as the OS would hold it, also across runs and data
// folder changes. Numbers count up from 1 and are never reused, not even after a cancel-all. A damaged
// file is set aside as "notifications.json.damaged" with a warning and the schedule starts empty. A file
// that cannot be written is an error in the log; the call goes on. Notifications are kept until
// cancelled (nothing is "delivered" on the desktop).
class LocalNotificationsStandIn final : public ILocalNotifications {
public:
    static constexpr const char* FileName = "notifications.json";
    static constexpr const char* DamagedFileName = "notifications.json.damaged";

    void RegisterNotificationChannel(const NotificationChannel& channel) override;
    int SendNotification(const LocalNotification& notification, const std::string& channelId) override;
    void CancelNotification(int id) override;
    void CancelAllNotifications() override;

    std::vector<NotificationChannel> Channels() const override;
    std::vector<ScheduledNotification> ScheduledNotifications() const override;

    static std::filesystem::path File();

private:
    struct Schedule {
        int nextId = 1;
        std::vector<NotificationChannel> channels;
        std::vector<ScheduledNotification> scheduled;
    };
    static Schedule Read();
    static void Write(const Schedule& schedule);
};

} // namespace Platform::Sdk
