#include "platform/sdk/AnalyticsJournal.h"
#include "platform/sdk/AppEventsStandIn.h"
#include "platform/sdk/AttributionStandIn.h"
#include "platform/sdk/ProductAnalyticsStandIn.h"
#include "support/EngineFixture.h"
#include "support/TempDataFolder.h"

#include <nlohmann/json.hpp>

using namespace Platform;
using namespace Platform::Sdk;

namespace {

class AnalyticsStandInTest : public Testing::EngineTest {
protected:
    Tests::TempDataFolder folder;
};

TEST_F(AnalyticsStandInTest, AttributionJournalsEveryCallWithTheKeyRedacted) {
    AttributionStandIn sdk;
    sdk.SendEvent("early", {});
    sdk.InitSdk("Abcdefghij0123456789XY", "Callbacks");
    sdk.StartSdk();
    Frame(0.5);
    sdk.SendEvent("session_start", {{"session_count", "1"}, {"custom_id", "abc"}});

    auto lines = AnalyticsJournal::Read(AttributionStandIn::Service);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0]["dropped"], "not started");
    EXPECT_EQ(lines[1]["call"], "initSdk");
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
