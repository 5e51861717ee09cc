#pragma once

#include "platform/sdk/LocalClock.h"

#include <string>
#include <vector>

namespace Platform::Sdk {

enum class NotificationImportance { None, Low, Default, High };

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    NotificationImportance importance = NotificationImportance::Default;
};

struct LocalNotification {
    std::string title;
    std::string text;
    std::string smallIcon;
    std::string largeIcon;
    LocalDateTime fireTime{};
};

struct ScheduledNotification {
    int id = 0;
    std::string channelId;
    LocalNotification notification;
};

// The phone OS's local-notification service: channels, notifications scheduled for a local date and
// time, each given an integer number by the service, and cancellation. Main thread only.
class ILocalNotifications {
public:
    virtual ~ILocalNotifications() = default;
    // Registers or updates a channel, by id.
    virtual void RegisterNotificationChannel(const NotificationChannel& channel) = 0;
    // Schedules a notification on a channel; returns its number. A notification for a channel that was
    // never registered is not posted (the number is still returned, as the OS does).
    virtual int SendNotification(const LocalNotification& notification, const std::string& channelId) = 0;
    // Cancels one notification by number; an unknown number is no error.
    virtual void CancelNotification(int id) = 0;
    // Cancels every notification of the app, scheduled or shown.
    virtual void CancelAllNotifications() = 0;

    virtual std::vector<NotificationChannel> Channels() const = 0;
    virtual std::vector<ScheduledNotification> ScheduledNotifications() const = 0;
};

} // namespace Platform::Sdk
