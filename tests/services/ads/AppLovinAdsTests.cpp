#include "platform/device/Device.h"
#include "platform/sdk/AttributionStandIn.h"
#include "platform/sdk/ProductAnalyticsStandIn.h"
#include "platform/storage/Preferences.h"
#include "services/ads/AdRetry.h"
#include "services/analytics/AnalyticsManager.h"
#include "tests/services/ads/AdsFixture.h"

using namespace Core::Ads;
using Core::Analytics::AnalyticsManager;
using Core::ManagersSystem::ManagersHolder;
using Platform::Preferences;
using Platform::Sdk::AttributionStandIn;
using Platform::Sdk::ProductAnalyticsStandIn;

namespace {

class AppLovinAdsTest : public Testing::AdsTest {};

TEST_F(AppLovinAdsTest, NothingIsReadyAndNoAnalyticsExistBeforeTheSdkReportsReady) {
    Build();
    EXPECT_EQ(&ManagersHolder::GetManager<AppLovinAds>(), ads) << "registered when it wakes";
    EXPECT_TRUE(log.Contains("[AdMediation] SetSdkKey("));
    // The SDK takes 1 second to start, so 0.9 stops one frame of 0.1 seconds short of ready.
    Run(0.9);
    EXPECT_FALSE(ManagersHolder::Contains<AnalyticsManager>());
    for (AdType type : {AdType::Banner, AdType::Interstitial, AdType::Rewarded}) {
        EXPECT_FALSE(ads->IsAdReady(type));
    }
    // This frame completes the first second. The analytics manager appears with its containers and
    // the banner is ready at once, while the full-screen kinds need another 0.5 seconds of
    // latency.
    Run(0.1);
    EXPECT_TRUE(ManagersHolder::Contains<AnalyticsManager>());
    EXPECT_EQ(ManagersHolder::GetManager<AnalyticsManager>().containers().size(), 3u);
    EXPECT_TRUE(ads->IsAdReady(AdType::Banner));
    EXPECT_FALSE(ads->IsAdReady(AdType::Interstitial)) << "still loading";
    Run(0.5);
    EXPECT_TRUE(ads->IsAdReady(AdType::Interstitial));
    EXPECT_TRUE(ads->IsAdReady(AdType::Rewarded));
    EXPECT_EQ(ads->GetComponent(AdType::Rewarded), rewarded);
    EXPECT_EQ(interstitial->GetKey(), "interstitial-desktop-unit") << "every platform but Android";
}

TEST_F(AppLovinAdsTest, TheFirstRunSendsSessionFirstThenSessionOneAndTheSecondOnlySessionTwo) {
    BuildReady();
    const std::vector<std::string> first = {"session_first", "session_start"};
    EXPECT_EQ(Events(ProductAnalyticsStandIn::Service), first);
    EXPECT_EQ(Events(AttributionStandIn::Service), first);
    auto start = Lines(ProductAnalyticsStandIn::Service, "session_start");
    ASSERT_EQ(start.size(), 1u);
    EXPECT_EQ(start[0]["properties"]["session_count"], 1);
    EXPECT_EQ(start[0]["properties"]["custom_id"], Platform::Device::DeviceUniqueIdentifier());
    // Attribution receives its values as text, so the count is "1" here, while product analytics
    // above holds the number 1.
    EXPECT_EQ(Lines(AttributionStandIn::Service, "session_start")[0]["values"]["session_count"], "1");
    EXPECT_TRUE(Lines(ProductAnalyticsStandIn::Service, "session_first")[0]["properties"].empty());
    EXPECT_TRUE(log.Contains("BrodCastEvent session_first in systems Amplitude ; AppsFlyer ; "));

    // The next start of the game: a new engine, the preferences read back from their file.
    TearDown();
    // Reloaded after the teardown and before the new engine, so the second run's counters come
    // from what the first run saved. The data folder belongs to the fixture and stays, which is
    // why the events of both runs add up in one journal.
    Preferences::Reload();
    engine = std::make_unique<Platform::Engine>();
    SetUp();
    BuildReady();
    EXPECT_EQ(Events(ProductAnalyticsStandIn::Service),
              (std::vector<std::string>{"session_first", "session_start", "session_start"}));
    EXPECT_EQ(Lines(ProductAnalyticsStandIn::Service, "session_start")[1]["properties"]["session_count"], 2);
    EXPECT_EQ(Preferences::GetInt(AppLovinAds::FirstSessionKey), 0);
    // The stored count is the number of the next session: the two runs sent 1 and 2, which leaves
    // 3.
    EXPECT_EQ(Preferences::GetInt(AppLovinAds::SessionCountKey), 3);
}

TEST(AdRetryTest, DoublesFromTwoSecondsUpToSixtyFour) {
    // Attempts count from 1 and the delay is 2 to the power of the attempt, capped at 64: attempt
    // 3 gives 8, attempt 6 gives 64 and attempt 7 stays at 64.
    const double expected[] = {2, 4, 8, 16, 32, 64, 64, 64, 64};
    for (int attempt = 1; attempt <= 9; ++attempt) {
        EXPECT_DOUBLE_EQ(AdRetry::DelaySeconds(attempt), expected[attempt - 1]) << attempt;
    }
}

// Both full-screen kinds retry failed loads after 2, 4, 8 ... 64 seconds, and a load that fills starts
// the count again.
class BackOffTest : public Testing::AdsTest, public ::testing::WithParamInterface<AdType> {
protected:
    std::vector<double> failures; // game times of the load-failed reports

    // Subscribes to the network that Build() creates, so it must run after Build() and before the
    // first load fails, or that failure is missing from the list.
    void Watch() {
        auto note = [this](const std::string&, const Platform::Sdk::AdError&) {
            failures.push_back(Platform::Time::time());
        };
        if (GetParam() == AdType::Interstitial) {
            network->interstitialReports.loadFailed.Add(note);
        } else {
            network->rewardedReports.loadFailed.Add(note);
        }
    }
    // Gives one gap fewer than there are failures. With fewer than two failures the result is
    // empty, so a caller that uses back() needs at least two.
    std::vector<double> Gaps() const {
        std::vector<double> gaps;
        for (size_t i = 1; i < failures.size(); ++i) {
            // Rounds to one decimal, because times added up from 0.1-second frames can carry a
            // floating-point error that would break the exact comparison with values such as 2.5.
            gaps.push_back(std::round((failures[i] - failures[i - 1]) * 10) / 10);
        }
        return gaps;
    }
    int RetryAttempt() const {
        return GetParam() == AdType::Interstitial ? interstitial->retryAttempt() : rewarded->retryAttempt();
    }
    // For use once Build() has made the network; before that, a test writes the fill rate into the
    // settings directly.
    void SetFill(double fill) {
        settings.fillRate = fill;
        network->SetSettings(settings);
    }
};

TEST_P(BackOffTest, FailedLoadsWaitTwoFourEightUpToSixtyFourSeconds) {
    settings.fillRate = 0;
    Build();
    Watch();
    // 1 second to start, nine loads of 0.5 seconds and the eight waits between them, 2 + 4 + 8 +
    // 16 + 32 + 3 * 64 = 254, make 259.5 seconds. The run ends on the ninth failure, hence eight
    // gaps and attempt 9.
    Run(1 + 0.5 + 2 + 4 + 8 + 16 + 32 + 64 + 64 + 64 + 8 * 0.5);
    // Each gap is the delay plus the network's latency of 0.5 seconds.
    EXPECT_EQ(Gaps(), (std::vector<double>{2.5, 4.5, 8.5, 16.5, 32.5, 64.5, 64.5, 64.5}));
    EXPECT_EQ(RetryAttempt(), 9);
}

TEST_P(BackOffTest, ALoadThatFillsRestartsTheBackOffAtTwoSeconds) {
    settings.fillRate = 0;
    Build();
    Watch();
    Run(1 + 0.5 + 2.5 + 4.5); // three failures; the next load comes 8 seconds after the third
    ASSERT_EQ(failures.size(), 3u);
    SetFill(1);
    // 8 seconds of waiting and 0.5 of loading. This load fills, which sets the attempt count back
    // to 0.
    Run(8.5);
    EXPECT_EQ(RetryAttempt(), 0);
    EXPECT_TRUE(ads->IsAdReady(GetParam()));

    // Shown and hidden, the next load fails: retried after 2 seconds again.
    ads->GetComponent(GetParam())->ShowAd("");
    SetFill(0);
    // The ad takes 2 seconds, the next load fails 0.5 later, and its retry fails after another 2 +
    // 0.5. That adds two failures to the earlier three and makes the last gap 2.5.
    Run(settings.adLength + 0.5 + 2.5);
    EXPECT_EQ(Gaps().back(), 2.5);
    EXPECT_EQ(failures.size(), 5u);
}

// Runs each BackOffTest once per full-screen kind. The function at the end names the cases, so a
// failure is reported with the kind instead of a number.
INSTANTIATE_TEST_SUITE_P(FullScreenKinds, BackOffTest,
                         ::testing::Values(AdType::Interstitial, AdType::Rewarded), [](const auto& kind) {
                             return kind.param == AdType::Interstitial ? "Interstitial" : "Rewarded";
                         });

TEST_F(AppLovinAdsTest, PlacementsGoToTheStartedEventAndTheLastOneToTheCompleteEvent) {
    BuildReady();
    interstitial->ShowAd("");
    // Covers the ad itself and the load that follows it, so the component is ready again for the
    // next ShowAd.
    Run(settings.adLength + settings.latency);
    EXPECT_TRUE(Lines(ProductAnalyticsStandIn::Service, "interstitial_started").empty());
    EXPECT_TRUE(Lines(ProductAnalyticsStandIn::Service, "interstitial_complete").empty())
        << "no placement ever";

    interstitial->ShowAd("level_completed_window");
    Run(settings.adLength + settings.latency);
    interstitial->ShowAd("");
    Run(settings.adLength + settings.latency);
    // The last show had an empty placement, so it added no started event, but its complete event
    // repeats the remembered placement: two complete events against one started.
    auto complete = Lines(ProductAnalyticsStandIn::Service, "interstitial_complete");
    ASSERT_EQ(complete.size(), 2u);
    EXPECT_EQ(complete[1]["properties"]["placement"], "level_completed_window");
    EXPECT_EQ(Lines(ProductAnalyticsStandIn::Service, "interstitial_started").size(), 1u);
    EXPECT_EQ(interstitial->placement(), "level_completed_window");
}

TEST_F(AppLovinAdsTest, AWindowSeesTheInterstitialItAsksForOnScreen) {
    BuildReady();
    AppLovinAdComponent* component = ads->GetComponent(AdType::Interstitial);
    ASSERT_TRUE(component->IsReady());
    const double shownAt = Platform::Time::time();
    component->ShowAd("level_failed_window");
    // Read with no frame in between: the interstitial is on the screen as soon as ShowAd returns.
    auto screen = network->screenState().fullscreen;
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->kind, Platform::Sdk::AdScreenState::FullscreenKind::Interstitial);
    EXPECT_EQ(screen->adUnitId, component->GetKey());
    EXPECT_DOUBLE_EQ(screen->since, shownAt);
    EXPECT_DOUBLE_EQ(screen->until, shownAt + settings.adLength);
    EXPECT_FALSE(component->IsReady());
    component->ShowAd("level_failed_window"); // not ready: nothing happens
    EXPECT_EQ(Lines(ProductAnalyticsStandIn::Service, "interstitial_started").size(), 1u);
}

TEST_F(AppLovinAdsTest, ARewardedVideoIsRewardedWhenItStartsToShowAndAFailureLoadsTheNext) {
    BuildReady();
    std::vector<std::string> order;
    // The handler counts the complete events already in the journal, so the recorded text proves
    // that the event is sent before AdShownEvent is raised.
    rewarded->AdShownEvent.Add([&] {
        order.push_back(
            "shown: " + std::to_string(Lines(ProductAnalyticsStandIn::Service, "rewarded_complete").size()) +
            " complete sent");
    });
    rewarded->AdFailedEvent.Add([&] { order.push_back("failed"); });
    rewarded->ShowAd("level_completed_window");
    Frame(0.1);
    EXPECT_EQ(order, (std::vector<std::string>{"shown: 1 complete sent"}));
    EXPECT_TRUE(network->screenState().fullscreen) << "the reward comes as the video starts";
    Run(settings.adLength + settings.latency);
    ASSERT_TRUE(rewarded->IsReady()) << "hidden, then the next video loaded";

    settings.failureRate = 1;
    network->SetSettings(settings);
    rewarded->ShowAd("");
    Frame(0.1);
    EXPECT_EQ(order.back(), "failed");
    Run(settings.latency);
    EXPECT_TRUE(rewarded->IsReady()) << "a failed display loads the next video at once";
    // One started event in all: the failed show, made with an empty placement, added none.
    EXPECT_EQ(Lines(ProductAnalyticsStandIn::Service, "rewarded_started").size(), 1u);
}

} // namespace
