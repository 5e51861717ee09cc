/*
 * Turns focus changes into reminder calls: losing focus schedules a full set, regaining it cancels
 * them all. A change that comes before the notifications manager exists is held, and Update
 * applies it once the manager is registered.
 */
#include "services/notifications/GameNotificationsController.h"

#include "core/utils/ListExtensions.h"

namespace Notifications {

using Core::Utils::ListExtensions;
using namespace std::chrono;

void GameNotificationsController::OnApplicationFocus(bool hasFocus) {
    if (!_notificationsManager.HasResolved() &&
        !Core::ManagersSystem::ManagersHolder::Contains<NotificationsManager>()) {
        _heldFocus = hasFocus;
        return;
    }
    // A change applied directly replaces a held one, which Update would otherwise replay later
    // over the newer state.
    _heldFocus.reset();
    ApplyFocus(hasFocus);
}

void GameNotificationsController::Update() {
    if (_heldFocus && Core::ManagersSystem::ManagersHolder::Contains<NotificationsManager>()) {
        bool hasFocus = *_heldFocus;
        // Copied and cleared before applying, so the change is applied once.
        _heldFocus.reset();
        ApplyFocus(hasFocus);
    }
}

void GameNotificationsController::ApplyFocus(bool hasFocus) {
    if (hasFocus) {
        // Scheduling cancels nothing itself and uses the same ids every time, so this call is what
        // keeps earlier sets from piling up.
        _notificationsManager->UnregisterAllNotifications();
    } else {
        ScheduleNotifications(Platform::Sdk::LocalClock::Now());
    }
}

DateTime GameNotificationsController::FirstEvening(DateTime now) {
    constexpr auto EveningTime = hours{18} + minutes{45};
    const auto today = floor<days>(now);
    DateTime evening = today + EveningTime;
    // The limit counts as passed: 18:44 gives today, exactly 18:45 gives tomorrow.
    if (now - today >= EveningTime) {
        evening += days{1};
    }
    return evening;
}

void GameNotificationsController::ScheduleNotifications(DateTime now) {
    auto& notifications = *_notificationsManager;
    notifications.RegisterNotification(ComebackId, Title, ListExtensions::Random(comebackTexts),
                                       now + hours{48}, userComebackIcon, largeIcon);
    // The factor i + 1 puts the first at 13 hours and the last, i = 9, at 130.
    for (int i = 0; i < RepeatCount; ++i) {
        notifications.RegisterNotification(MotivationIdPrefix + std::to_string(i), Title,
                                           ListExtensions::Random(missYouTexts), now + hours{13} * (i + 1),
                                           userMotivationIcon, largeIcon);
    }
    const DateTime evening = FirstEvening(now);
    // Here i starts at 0 days, so the first falls on `evening` itself and the last nine days
    // later.
    for (int i = 0; i < RepeatCount; ++i) {
        notifications.RegisterNotification(EveningIdPrefix + std::to_string(i), Title,
                                           ListExtensions::Random(motivationTexts), evening + days{i},
                                           eveningIcon, largeIcon);
    }
}

} // namespace Notifications
