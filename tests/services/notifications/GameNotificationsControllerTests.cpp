/*
 * Checks the reminders that are scheduled when the application loses focus and cancelled when it
 * regains it. The controller goes through the notifications manager to the notification system,
 * which schedules them and keeps a map from text ids to notification numbers, saved in the value
 * store under one key. SetUp registers the store and the manager before it creates the controller.
 * The clock is overridden, so fire times can be worked out from the moment at which focus is lost.
 */
#include "core/storage/DataSaver.h"
#include "platform/engine/GameObject.h"
#include "platform/sdk/LocalNotificationsStandIn.h"
#include "services/notifications/AndroidNotificationSystem.h"
#include "services/notifications/GameNotificationsController.h"
#include "services/notifications/NotificationsManager.h"
#include "tests/services/ServicesFixture.h"

#include <fstream>
#include <nlohmann/json.hpp>

using namespace Notifications;
using Core::ManagersSystem::ManagersHolder;
using Platform::Sdk::LocalClock;
using Platform::Sdk::LocalNotificationsStandIn;
using Platform::Sdk::ScheduledNotification;
using Platform::Sdk::SdkRegistry;

namespace {

class GameNotificationsControllerTest : public Testing::ServicesTest {
protected:
    // Also held by the fixture, so tests can still look into the store after ManagersHolder has
    // been cleared.
    std::shared_ptr<Core::DataSaver> store = std::make_shared<Core::DataSaver>();
    std::shared_ptr<AndroidNotificationSystem> system;
    GameNotificationsController* controller = nullptr;

    void SetUp() override {
        ServicesTest::SetUp();
        ManagersHolder::AddManager(store);
        system = std::make_shared<AndroidNotificationSystem>("tolvane", "Tolvane Channel",
                                                             "Tolvane Notifications", "icon_0", "icon_1");
        ManagersHolder::AddManager(std::make_shared<NotificationsManager>(system));
        controller = Platform::GameObject::Create("Reminders")->AddComponent<GameNotificationsController>();
        controller->largeIcon = "large";
        controller->userComebackIcon = "comeback";
        controller->userMotivationIcon = "motivation";
        controller->eveningIcon = "evening";
        controller->comebackTexts = {"come back"};
        controller->missYouTexts = {"miss you 1", "miss you 2"};
        controller->motivationTexts = {"evening"};
    }
    void LoseFocusAt(int hour, int minute, int second = 0) {
        // The clock is set before focus is lost, because the fire times are worked out from it.
        // The function copies the numbers, as it stays in use after this method has returned.
        LocalClock::SetOverride([=] { return LocalClock::Make(2024, 5, 1, hour, minute, second); });
        engine->SetApplicationFocus(false);
    }
    // Gives null both for a missing key and for a stored null; a test that has to tell them apart
    // asks ContainsKey as well.
    std::shared_ptr<AndroidNotificationSystem::NotificationIds> StoredIds() const {
        return store->GetData<std::shared_ptr<AndroidNotificationSystem::NotificationIds>>(
            AndroidNotificationSystem::DataIdsKey, nullptr);
    }
    // Plays the next run of the game: a new system with the same settings, which learns of earlier
    // ids through Initialize() and the value store.
    static std::shared_ptr<AndroidNotificationSystem> Restarted() {
        auto restarted = std::make_shared<AndroidNotificationSystem>(
            "tolvane", "Tolvane Channel", "Tolvane Notifications", "icon_0", "icon_1");
        restarted->Initialize();
        return restarted;
    }
    static std::vector<ScheduledNotification> Scheduled() {
        return SdkRegistry::LocalNotifications()->ScheduledNotifications();
    }
    static std::string FireTime(const ScheduledNotification& scheduled) {
        return LocalClock::ToText(scheduled.notification.fireTime);
    }
};

TEST_F(GameNotificationsControllerTest, LosingFocusSchedulesTwentyOneRemindersAndRegainingItCancelsThem) {
    LoseFocusAt(10, 0);
    auto scheduled = Scheduled();
    // One comeback reminder at index 0, ten motivation reminders at 1 to 10 and ten evening
    // reminders at 11 to 20. The index checks below rely on this order.
    ASSERT_EQ(scheduled.size(), 21u);
    for (const auto& entry : scheduled) {
        EXPECT_EQ(entry.channelId, "tolvane");
        EXPECT_EQ(entry.notification.title, "Tolvane");
        EXPECT_EQ(entry.notification.largeIcon, "large");
    }
    // 48 hours after focus was lost at 10:00 on 1 May.
    EXPECT_EQ(FireTime(scheduled[0]), "2024-05-03T10:00:00");
    EXPECT_EQ(scheduled[0].notification.text, "come back");
    EXPECT_EQ(scheduled[0].notification.smallIcon, "comeback");
    EXPECT_EQ(FireTime(scheduled[1]), "2024-05-01T23:00:00");  // 13 hours
    // These reminders are 13 hours apart, so the tenth comes after 10 * 13 = 130 hours, or 5 days
    // and 10 hours: 20:00 on 6 May.
    EXPECT_EQ(FireTime(scheduled[10]), "2024-05-06T20:00:00"); // 130 hours
    EXPECT_EQ(scheduled[1].notification.smallIcon, "motivation");
    // Either of the two texts may be used, so only their common start is compared.
    EXPECT_TRUE(scheduled[5].notification.text.starts_with("miss you "));
    // The evening series has a fixed time of day. 10:00 is before 18:45, so it starts the same day
    // and, at one a day, its tenth reminder falls on 10 May.
    EXPECT_EQ(FireTime(scheduled[11]), "2024-05-01T18:45:00");
    EXPECT_EQ(FireTime(scheduled[20]), "2024-05-10T18:45:00");
    EXPECT_EQ(scheduled[20].notification.smallIcon, "evening");

    const auto& ids = *system->notificationIds();
    EXPECT_EQ(ids.Count(), 21);
    EXPECT_EQ(ids.At(std::string("tolvane_comeback_notification")), scheduled[0].id);
    EXPECT_EQ(ids.At(std::string("tolvane_motivation_notification_9")), scheduled[10].id);
    EXPECT_EQ(ids.At(std::string("tolvane_evening_notification_0")), scheduled[11].id);

    EXPECT_EQ(StoredIds(), system->notificationIds()) << "the value store holds the very map";
    std::ifstream file(data.File(LocalNotificationsStandIn::FileName));
    EXPECT_EQ(nlohmann::json::parse(file)["scheduled"].size(), 21u);

    engine->SetApplicationFocus(true);
    EXPECT_TRUE(Scheduled().empty());
    // The key stays in the store with null as its value, so its presence and the null are checked
    // separately.
    EXPECT_TRUE(store->data().ContainsKey(std::string(AndroidNotificationSystem::DataIdsKey)));
    EXPECT_EQ(StoredIds(), nullptr) << "null is stored after a cancel-all";
    EXPECT_EQ(system->notificationIds()->Count(), 21) << "the map in memory is left as it was";

    // The next run reads the stored null, and its first registration starts a new map.
    auto restarted = Restarted();
    EXPECT_EQ(restarted->notificationIds(), nullptr);
    restarted->RegisterNotification("tolvane_comeback_notification", "Tolvane", "again",
                                    LocalClock::Make(2024, 5, 4, 9), "icon_0", "icon_1");
    ASSERT_NE(StoredIds(), nullptr);
    // The new map holds only the new reminder and none of the 21 ids from the run before.
    EXPECT_EQ(StoredIds()->Count(), 1);
}

TEST_F(GameNotificationsControllerTest, EveningRemindersStartTodayUntilQuarterToSevenThenTomorrow) {
    struct Case {
        int hour, minute, second;
        const char* first;
    };
    // The boundary is exact to the second: 18:44:59 still gives the same day, while 18:45:00
    // already gives the next, so no first reminder is set for the very moment of leaving.
    const Case cases[] = {
        {18, 44, 0, "2024-05-01T18:45:00"},  {18, 44, 59, "2024-05-01T18:45:00"},
        {18, 45, 0, "2024-05-02T18:45:00"},  {0, 0, 0, "2024-05-01T18:45:00"},
        {23, 59, 59, "2024-05-02T18:45:00"},
    };
    for (const auto& [hour, minute, second, first] : cases) {
        // Empties the schedule so that each case is counted by itself; registering an id again
        // would leave the earlier notification in place.
        SdkRegistry::LocalNotifications()->CancelAllNotifications();
        LoseFocusAt(hour, minute, second);
        auto scheduled = Scheduled();
        ASSERT_EQ(scheduled.size(), 21u);
        EXPECT_EQ(FireTime(scheduled[11]), first) << hour << ":" << minute << ":" << second;
    }
}

TEST_F(GameNotificationsControllerTest, SchedulingAnIdAgainKeepsOnlyTheNewNumber) {
    auto& manager = ManagersHolder::GetManager<NotificationsManager>();
    auto when = LocalClock::Make(2024, 5, 2, 9);
    manager.RegisterNotification("reminder", "Tolvane", "one", when, "icon_0", "icon_1");
    manager.RegisterNotification("reminder", "Tolvane", "two", when, "icon_0", "icon_1");
    auto scheduled = Scheduled();
    ASSERT_EQ(scheduled.size(), 2u) << "the earlier OS notification is not cancelled";
    EXPECT_EQ(system->notificationIds()->Count(), 1);
    // The map now leads to the second notification. The first is still scheduled, but no id points
    // to it any more.
    EXPECT_EQ(system->notificationIds()->At(std::string("reminder")), scheduled[1].id);

    // Cancelling goes by the number in the map, so only "two" is removed and "one" stays. An id
    // that was never scheduled is ignored.
    manager.UnregisterNotification("reminder");
    manager.UnregisterNotification("never-scheduled");
    scheduled = Scheduled();
    ASSERT_EQ(scheduled.size(), 1u);
    EXPECT_EQ(scheduled[0].notification.text, "one");
    EXPECT_EQ(system->notificationIds()->Count(), 0);
    EXPECT_EQ(StoredIds(), system->notificationIds());
}

TEST_F(GameNotificationsControllerTest, WithoutAValueStoreTheMapLivesInMemoryOnly) {
    // Takes the value store out of the holder before the new system is made, so that system has
    // nowhere to save its map.
    ManagersHolder::ClearForTests();
    auto memoryOnly = Restarted();
    memoryOnly->RegisterNotification("reminder", "Tolvane", "one", LocalClock::Make(2024, 5, 2, 9), "icon_0",
                                     "icon_1");
    memoryOnly->UnregisterAllNotifications();
    // As with a store, cancelling everything leaves the map in memory untouched, so the one entry
    // is still there.
    EXPECT_EQ(memoryOnly->notificationIds()->Count(), 1);
    EXPECT_FALSE(store->data().ContainsKey(std::string(AndroidNotificationSystem::DataIdsKey)));
}

// A window reports focus from its first frame, before the start-up has registered the notifications
// manager: the change waits for the manager instead of failing, and only the latest one is applied.
TEST_F(GameNotificationsControllerTest, FocusBeforeTheManagerIsRegisteredIsAppliedOnceItIs) {
    LoseFocusAt(10, 0);
    ASSERT_EQ(Scheduled().size(), 21u); // reminders left from the last session
    ManagersHolder::ClearForTests();
    ManagersHolder::AddManager(store);
    auto* early = Platform::GameObject::Create("Early")->AddComponent<GameNotificationsController>();
    early->comebackTexts = early->missYouTexts = early->motivationTexts = {"text"};
    LocalClock::SetOverride([] { return LocalClock::Make(2024, 5, 1, 12, 0, 0); });
    // Called on this component directly, so the fixture's own controller does not see these
    // changes. The gain that follows takes the place of the loss as the change to apply.
    early->OnApplicationFocus(false);
    early->OnApplicationFocus(true);
    engine->Step(0.02);
    EXPECT_EQ(Scheduled().size(), 21u); // nothing yet, and nothing thrown

    ManagersHolder::AddManager(std::make_shared<NotificationsManager>(system));
    engine->Step(0.02);
    EXPECT_TRUE(Scheduled().empty()); // the held focus gain cancelled them
    engine->Step(0.02);
    EXPECT_TRUE(Scheduled().empty()); // applied once
}

} // namespace
