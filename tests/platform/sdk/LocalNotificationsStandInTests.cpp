#include "platform/sdk/LocalClock.h"
#include "platform/sdk/LocalNotificationsStandIn.h"
#include "platform/storage/AtomicFile.h"
#include "support/EngineFixture.h"
#include "support/TempDataFolder.h"

#include <fstream>
#include <nlohmann/json.hpp>

using namespace Platform;
using namespace Platform::Sdk;

namespace {

class LocalNotificationsStandInTest : public Testing::EngineTest {
protected:
    Tests::TempDataFolder folder;

    // The notifications share one day and differ in the hour, which makes them easy to tell apart
    // in the file.
    static LocalNotification At(int hour, std::string text = "text") {
        return {"Tolvane", std::move(text), "icon_0", "icon_1", LocalClock::Make(2024, 5, 1, hour)};
    }
    // Reads the file directly and not through the service, so the test sees what was really
    // stored.
    nlohmann::json File() const {
        std::ifstream input(folder.File(LocalNotificationsStandIn::FileName));
        return nlohmann::json::parse(input);
    }
};

TEST_F(LocalNotificationsStandInTest, NumbersCountUpAcrossRunsAndCancelsKeepThemUnique) {
    {
        LocalNotificationsStandIn service;
        service.RegisterNotificationChannel(
            {"tolvane", "Tolvane Channel", "Tolvane Notifications", NotificationImportance::High});
        EXPECT_EQ(service.SendNotification(At(10), "tolvane"), 1);
        EXPECT_EQ(service.SendNotification(At(11), "tolvane"), 2);
        EXPECT_EQ(service.SendNotification(At(12), "tolvane"), 3);
        // Leaves numbers 1 and 3, so the second entry in the file has id 3. Cancelling 99, which
        // was never given out, changes nothing.
        service.CancelNotification(2);
        service.CancelNotification(99);
    }
    auto json = File();
    EXPECT_EQ(json["channels"][0]["importance"], "High");
    ASSERT_EQ(json["scheduled"].size(), 2u);
    EXPECT_EQ(json["scheduled"][1]["id"], 3);
    EXPECT_EQ(json["scheduled"][1]["fireTime"], "2024-05-01T12:00:00");

    LocalNotificationsStandIn nextRun;
    // Two notifications remain, yet the next number is 4: it comes from the stored counter, not
    // from the length of the list. The counter also survives CancelAllNotifications, hence the 5
    // below.
    EXPECT_EQ(nextRun.SendNotification(At(13), "tolvane"), 4);
    nextRun.CancelAllNotifications();
    EXPECT_TRUE(nextRun.ScheduledNotifications().empty());
    EXPECT_EQ(nextRun.Channels().size(), 1u) << "channels stay";
    EXPECT_EQ(nextRun.SendNotification(At(14), "tolvane"), 5);
    auto scheduled = nextRun.ScheduledNotifications();
    ASSERT_EQ(scheduled.size(), 1u);
    EXPECT_EQ(scheduled[0].notification.fireTime, LocalClock::Make(2024, 5, 1, 14));
    EXPECT_EQ(scheduled[0].notification.largeIcon, "icon_1");
}

TEST_F(LocalNotificationsStandInTest, AnUnknownChannelPostsNothingAndADamagedFileIsSetAside) {
    LocalNotificationsStandIn service;
    // A number is handed out even though nothing is scheduled, so the return value alone does not
    // prove that a notification was posted.
    EXPECT_EQ(service.SendNotification(At(10), "nowhere"), 1);
    EXPECT_TRUE(service.ScheduledNotifications().empty());
    EXPECT_EQ(log.Count(LogLevel::Warning, "\"nowhere\" is not registered"), 1u);

    // The JSON stops inside an array. The service already exists at this point, so the next query
    // shows that it reads the file again.
    AtomicFile::WriteText(folder.File(LocalNotificationsStandIn::FileName), R"({"nextId": 5, "channels": [)");
    EXPECT_TRUE(service.ScheduledNotifications().empty());
    EXPECT_TRUE(std::filesystem::exists(folder.File(LocalNotificationsStandIn::DamagedFileName)));
    EXPECT_EQ(log.Count(LogLevel::Warning, "is damaged"), 1u);
}

// A folder in the file's place is set aside the same way, with one line; nothing escapes to the caller.
TEST_F(LocalNotificationsStandInTest, AFolderInPlaceOfTheFileIsSetAside) {
    std::filesystem::create_directory(folder.File(LocalNotificationsStandIn::FileName));
    LocalNotificationsStandIn service;
    EXPECT_TRUE(service.ScheduledNotifications().empty());
    EXPECT_EQ(log.Count(LogLevel::Warning, "is damaged"), 1u);
    EXPECT_TRUE(std::filesystem::is_directory(folder.File(LocalNotificationsStandIn::DamagedFileName)));
}

TEST(LocalClockTest, WritesAndReadsLocalDateTimes) {
    // 2024 is a leap year, so 29 February exists; the same day in 2023 is the first text refused
    // below.
    auto time = LocalClock::Make(2024, 2, 29, 18, 45, 7);
    EXPECT_EQ(LocalClock::ToText(time), "2024-02-29T18:45:07");
    EXPECT_EQ(LocalClock::Parse("2024-02-29T18:45:07"), time);
    // Besides the impossible date, these have a space for the T, an hour of 24, missing zero
    // padding, a zone suffix, and no text.
    for (const char* bad : {"2023-02-29T00:00:00", "2024-05-01 10:00:00", "2024-05-01T24:00:00",
                            "2024-5-1T1:0:0", "2024-05-01T10:00:00Z", ""}) {
        EXPECT_FALSE(LocalClock::Parse(bad)) << bad;
    }
    LocalClock::SetOverride([time] { return time; });
    EXPECT_EQ(LocalClock::Now(), time);
    // The override is global, so an empty function restores the real clock; otherwise time would
    // stand still for later tests.
    LocalClock::SetOverride({});
    EXPECT_NE(LocalClock::Now(), time);
}

} // namespace
