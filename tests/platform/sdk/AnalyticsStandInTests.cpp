#include "platform/sdk/AnalyticsJournal.h"
#include "platform/sdk/AppEventsStandIn.h"
#include "platform/sdk/AttributionStandIn.h"
#include "platform/sdk/ProductAnalyticsStandIn.h"
#include "support/EngineFixture.h"
#include "support/TempDataFolder.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

using namespace Platform;
using namespace Platform::Sdk;

namespace {

class AnalyticsStandInTest : public Testing::EngineTest {
protected:
    // Sends the journals to a temporary folder. As a member of the fixture it is still there while
    // TearDown runs.
    Tests::TempDataFolder folder;
};

TEST_F(AnalyticsStandInTest, AttributionJournalsEveryCallWithTheKeyRedacted) {
    AttributionStandIn sdk;
    sdk.SendEvent("early", {});
    sdk.InitSdk("Abcdefghij0123456789XY", "Callbacks");
    sdk.StartSdk();
    // Moves the engine's clock on by half a second, which is where the 0.5 in the last line's time
    // comes from.
    Frame(0.5);
    sdk.SendEvent("session_start", {{"session_count", "1"}, {"custom_id", "abc"}});

    auto lines = AnalyticsJournal::Read(AttributionStandIn::Service);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0]["dropped"], "not started");
    EXPECT_EQ(lines[1]["call"], "initSdk");
    // The last four characters and the length are kept: the key above has 22 characters and ends
    // in 89XY.
    EXPECT_EQ(lines[1]["devKey"], "****89XY (22 characters)");
    EXPECT_EQ(lines[1]["appId"], "Callbacks");
    EXPECT_EQ(lines[3]["event"], "session_start");
    EXPECT_EQ(lines[3]["values"]["session_count"], "1");
    EXPECT_DOUBLE_EQ(lines[3]["time"].get<double>(), 0.5);
    EXPECT_FALSE(lines[3].contains("dropped"));
    EXPECT_EQ(folder.File("analytics/attribution.jsonl"),
              AnalyticsJournal::FileOf(AttributionStandIn::Service));
}

TEST_F(AnalyticsStandInTest, ProductAnalyticsKeepsTheTypesOfProperties) {
    ProductAnalyticsStandIn sdk;
    sdk.SetTrackSessionEvents(true);
    sdk.Init("0123456789abcdef0123456789abcdef");
    sdk.LogEvent("level_started", {{"level_id", 3}, {"placement", "x"}, {"flag", true}});

    auto lines = AnalyticsJournal::Read(ProductAnalyticsStandIn::Service);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["track"], true);
    EXPECT_EQ(lines[1]["apiKey"], "****cdef (32 characters)");
    EXPECT_EQ(lines[2]["properties"]["level_id"], 3);
    EXPECT_EQ(lines[2]["properties"]["flag"], true);
    // Sorted keys would put flag first, so the dumped text tells insertion order from alphabetical
    // order.
    EXPECT_EQ(lines[2]["properties"].dump(), R"({"level_id":3,"placement":"x","flag":true})")
        << "insertion order";
}

TEST_F(AnalyticsStandInTest, AppEventsInitialiseAsynchronouslyAndDropWhatCameBefore) {
    AppEventsStandIn sdk;
    bool completed = false;
    sdk.Init([&] { completed = true; });
    EXPECT_FALSE(sdk.IsInitialized());
    sdk.LogAppEvent("early", 0.0f, {});
    Frame();
    EXPECT_TRUE(completed);
    EXPECT_TRUE(sdk.IsInitialized());
    sdk.LogPurchase(0.99f, "USD", {{"transactionId", "t1"}});

    auto lines = AnalyticsJournal::Read(AppEventsStandIn::Service);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1]["event"], "early");
    EXPECT_EQ(lines[1]["dropped"], "not initialised");
    EXPECT_EQ(lines[2]["call"], "initComplete");
    EXPECT_EQ(lines[3]["currency"], "USD");
    EXPECT_FALSE(lines[3].contains("dropped"));
}

} // namespace

namespace {

// A journal that is a link (to a file anywhere) is not written through: the data folder's files stay its
// own. The link and its target are left as they were.
TEST_F(AnalyticsStandInTest, AJournalThatIsASymlinkIsNotFollowed) {
    // mkdtemp overwrites the six X's in place, so it needs a writable string, which afterwards
    // holds the real folder name.
    std::string pattern = (std::filesystem::temp_directory_path() / "tolvane-outside-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path outside = pattern;
    const auto target = outside / "elsewhere.txt";
    // The unnamed stream closes at the end of this statement, so the text is on disk before the
    // journal is tried.
    std::ofstream(target) << "not the game's\n";
    AnalyticsJournal journal("Linked");
    std::filesystem::create_directories(journal.File().parent_path());
    std::filesystem::create_symlink(target, journal.File());
    journal.Append({{"event", "level_started"}});
    std::ifstream in(target);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "not the game's\n");
    EXPECT_TRUE(std::filesystem::is_symlink(journal.File()));
    EXPECT_EQ(log.Count(Platform::LogLevel::Warning, "cannot append"), 1u);

    // Said once, not at every event.
    journal.Append({{"event", "level_completed"}});
    EXPECT_EQ(log.Count(Platform::LogLevel::Warning, "cannot append"), 1u);

    // Nor is a journal folder that is a link.
    std::filesystem::remove_all(journal.File().parent_path());
    // remove_all took the link inside the folder away without touching its target. Now the folder
    // itself is the link, and an append that followed it would create a file in the outside
    // folder.
    std::filesystem::create_symlink(outside, journal.File().parent_path());
    // A second journal is needed because the first has already given its one warning; this one
    // brings the total to 2.
    AnalyticsJournal other("LinkedFolder");
    other.Append({{"event", "level_started"}});
    EXPECT_FALSE(std::filesystem::exists(outside / other.File().filename()));
    EXPECT_EQ(log.Count(Platform::LogLevel::Warning, "cannot append"), 2u);
    // This folder was made apart from the fixture's data folder, so the test removes it itself.
    std::filesystem::remove_all(outside);
}

} // namespace
