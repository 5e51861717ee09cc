#pragma once

#include "core/registry/ManagerReference.h"
#include "platform/engine/Component.h"
#include "services/notifications/NotificationsManager.h"

#include <optional>
#include <string>
#include <vector>

namespace Notifications {

// Schedules the reminders while the game is in the background and cancels them when it comes back.
// On focus loss, with "now" the device's local time (Platform::Sdk::LocalClock): a come-back reminder
// 48 hours later, ten reminders 13 hours apart (13 to 130 hours), and ten evening reminders at 18:45 on
// ten days from today (from tomorrow when it is 18:45 or later). Each text is picked at random from its
// list; every list must hold at least one text.
// A window reports focus from its first frame, before the start-up has registered the notifications
// manager: such a change is held and applied on the first frame the manager is there (the latest one
// only), so reminders left from the last session are still cancelled.
class GameNotificationsController : public Platform::Component {
public:
    static constexpr const char* Title = "Tolvane";
    static constexpr const char* ComebackId = "tolvane_comeback_notification";
    static constexpr const char* MotivationIdPrefix = "tolvane_motivation_notification_";
    static constexpr const char* EveningIdPrefix = "tolvane_evening_notification_";
    static constexpr int RepeatCount = 10;

    // Designer fields.
    std::string largeIcon;
    std::string userComebackIcon;
    std::string userMotivationIcon;
    std::string eveningIcon;
    std::vector<std::string> motivationTexts; // evening reminders
    std::vector<std::string> comebackTexts;   // the come-back reminder
    std::vector<std::string> missYouTexts;    // the 13-hour reminders

    void OnApplicationFocus(bool hasFocus) override;
    void Update() override;

    // The first evening reminder for a focus loss at `now`: today at 18:45, or tomorrow at 18:45 when
    // the time of day is 18:45 or later.
    static DateTime FirstEvening(DateTime now);

private:
    void ApplyFocus(bool hasFocus);
    void ScheduleNotifications(DateTime now);

    Core::ManagersSystem::ManagerReference<NotificationsManager> _notificationsManager;
    std::optional<bool> _heldFocus; // a change that came before the manager was registered
};

} // namespace Notifications
