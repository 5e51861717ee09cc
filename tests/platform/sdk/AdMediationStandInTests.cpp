#include "platform/engine/Time.h"
#include "platform/sdk/AdMediationStandIn.h"
#include "support/EngineFixture.h"

#include <memory>

using namespace Platform;
using namespace Platform::Sdk;

namespace {

constexpr const char* Unit = "interstitial-unit-0001";

class AdMediationStandInTest : public Testing::EngineTest {
protected:
    // Loads fill every time and take 0.5 seconds, shows do not fail, an ad lasts 2 seconds and
    // initialisation takes 1. Tests that need other values change them before Make or pass them on
    // with SetSettings.
    AdNetworkSettings settings = AdNetworkSettings::Parse("fill=1,latency=0.5,fail=0,length=2,init=1,seed=7");
    std::unique_ptr<AdMediationStandIn> network;
    std::vector<std::string> reports;

    // Can be called again within a test: the old network is replaced, and the subscriptions are
    // made anew on the new one.
    void Make() {
        network = std::make_unique<AdMediationStandIn>(settings);
        auto& i = network->interstitialReports;
        i.loaded.Add([this](const std::string&, const AdInfo&) { Note("loaded"); });
        i.loadFailed.Add([this](const std::string&, const AdError& e) { Note("load failed " + Code(e)); });
        i.displayed.Add([this](const std::string&, const AdInfo&) { Note("displayed"); });
        i.hidden.Add([this](const std::string&, const AdInfo&) { Note("hidden"); });
        i.displayFailed.Add([this](const std::string&, const AdError& e, const AdInfo&) {
            Note("display failed " + Code(e));
        });
        // Loads of rewarded videos are not recorded, so a \"loaded\" line belongs to an
        // interstitial.
        auto& r = network->rewardedReports;
        r.displayed.Add([this](const std::string&, const AdInfo&) { Note("rewarded displayed"); });
        r.revenuePaid.Add([this](const std::string&, const AdInfo&) { Note("rewarded revenue"); });
        r.rewardReceived.Add(
            [this](const std::string&, const AdReward&, const AdInfo&) { Note("rewarded reward"); });
        r.hidden.Add([this](const std::string&, const AdInfo&) { Note("rewarded hidden"); });
    }
    // Time is rounded to a tenth, the length of a frame in Run, so small floating point errors do
    // not show in the expected texts.
    void Note(std::string report) { reports.push_back(fmt::format("{:.1f} {}", Time::time(), report)); }
    static std::string Code(const AdError& error) { return std::to_string(int(error.code)); }
    void Initialized() {
        network->InitializeSdk();
        Run(settings.initDelay);
        ASSERT_TRUE(network->IsInitialized());
        // Drops whatever was reported so far, so that a test's list starts after initialisation.
        reports.clear();
    }
    void Run(double seconds) {
        // Adding 0.5 rounds to the nearest frame, as the conversion to int cuts off: a product of
        // 18.999 would otherwise give 18 frames and not 19.
        for (int i = 0; i < int(seconds * 10 + 0.5); ++i) {
            Frame(0.1);
        }
    }
};

TEST_F(AdMediationStandInTest, InitialisationIsReportedAfterItsDelayAndAgainToLaterCalls) {
    Make();
    int initialised = 0;
    network->initializedEvent.Add([&](const SdkConfiguration&) { ++initialised; });
    network->SetSdkKey("sdk-key-that-must-stay-secret-9876");
    network->InitializeSdk();
    Run(0.5);
    network->InitializeSdk(); // while initialising: the one report comes
    // Now at 0.9. Had the second call restarted the delay, the end would come at 1.5 and not at
    // 1.0.
    Run(0.4);
    EXPECT_FALSE(network->IsInitialized());
    Run(0.1);
    EXPECT_TRUE(network->IsInitialized());
    EXPECT_EQ(initialised, 1);
    network->InitializeSdk();
    Frame(0.1);
    EXPECT_EQ(initialised, 2) << "an initialised SDK answers every later call at once";
    EXPECT_FALSE(log.Contains("sdk-key-that-must-stay-secret"));
    // Only the last four characters and the length of the key may reach the log.
    EXPECT_TRUE(log.Contains("[AdMediation] SetSdkKey(****9876 (34 characters))"));
}

TEST_F(AdMediationStandInTest, LoadsReportAfterTheLatencyAndFillOrFailByTheRate) {
    Make();
    network->LoadInterstitial(Unit);
    Run(1);
    EXPECT_EQ(reports, (std::vector<std::string>{"0.5 load failed -5603"})) << "before initialisation";

    // The clock stands at 1.0 here and at 2.0 afterwards, so the load below is due at 2.5.
    Initialized();
    network->LoadInterstitial(Unit);
    network->LoadInterstitial(Unit); // loading already: ignored
    Run(0.4);
    EXPECT_TRUE(reports.empty());
    EXPECT_FALSE(network->IsInterstitialReady(Unit));
    Run(0.1);
    EXPECT_EQ(reports, (std::vector<std::string>{"2.5 loaded"}));
    EXPECT_TRUE(network->IsInterstitialReady(Unit));

    settings.fillRate = 0;
    // Only the unit loaded from now on is affected; the first one stays ready.
    network->SetSettings(settings);
    network->LoadInterstitial("another-unit-00002");
    Run(0.5);
    EXPECT_EQ(reports.back(), "3.0 load failed 204");
    EXPECT_FALSE(network->IsInterstitialReady("another-unit-00002"));
    EXPECT_FALSE(log.Contains(Unit)) << "ad unit ids are redacted in the log";
}

TEST_F(AdMediationStandInTest, TheSeedFixesWhichLoadsFill) {
    // Loads 200 units on a fresh network and returns one digit for each, 1 if it filled. With no
    // delay for initialisation one frame is enough to be ready, and 0.5 seconds covers the latency
    // of the loads, which all start in the same frame.
    auto outcomes = [this](uint32_t seed) {
        settings.fillRate = 0.5;
        settings.seed = seed;
        settings.initDelay = 0;
        Make();
        network->InitializeSdk();
        Frame(0.1);
        std::string filled;
        for (int i = 0; i < 200; ++i) {
            network->LoadInterstitial("unit-" + std::to_string(i));
        }
        Run(0.5);
        for (int i = 0; i < 200; ++i) {
            filled += network->IsInterstitialReady("unit-" + std::to_string(i)) ? '1' : '0';
        }
        return filled;
    };
    const std::string first = outcomes(7);
    EXPECT_EQ(outcomes(7), first);
    EXPECT_NE(outcomes(8), first);
    const auto fills = std::count(first.begin(), first.end(), '1');
    // At a rate of 0.5 about 100 of 200 should fill, with a standard deviation near 7, so the
    // bounds lie more than four deviations away.
    EXPECT_GT(fills, 70);
    EXPECT_LT(fills, 130);
}

TEST_F(AdMediationStandInTest, AShownAdCoversTheScreenForItsLengthThenHides) {
    Make();
    Initialized();
    network->LoadInterstitial(Unit);
    Run(0.5);
    reports.clear();
    network->ShowInterstitial(Unit);
    // Subscribed after the call and still in time: reports never come inside the call.
    bool displayedLate = false;
    network->interstitialReports.displayed.Add(
        [&](const std::string&, const AdInfo&) { displayedLate = true; });
    // The screen state changes inside the call, while the displayed report follows a frame later,
    // at 1.6.
    auto screen = network->screenState().fullscreen;
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->kind, AdScreenState::FullscreenKind::Interstitial);
    EXPECT_EQ(screen->adUnitId, Unit);
    EXPECT_DOUBLE_EQ(screen->since, 1.5);
    // Shown at 1.5 with a length of 2.
    EXPECT_DOUBLE_EQ(screen->until, 3.5);
    // Showing uses the loaded ad up at once.
    EXPECT_FALSE(network->IsInterstitialReady(Unit));

    network->ShowInterstitial(Unit); // one full-screen ad at a time
    // To 3.4, one frame before the end.
    Run(1.9);
    EXPECT_TRUE(displayedLate);
    EXPECT_TRUE(network->screenState().fullscreen);
    Run(0.1);
    EXPECT_FALSE(network->screenState().fullscreen);
    // The refused second show reports a failure and leaves the first ad's end at 3.5.
    EXPECT_EQ(reports, (std::vector<std::string>{"1.6 displayed", "1.6 display failed -23", "3.5 hidden"}));
}

TEST_F(AdMediationStandInTest, RewardedVideosPayTheirRevenueAndRewardInOrder) {
    Make();
    Initialized();
    network->LoadRewardedAd("rewarded-unit-0001");
    Run(0.5);
    network->ShowRewardedAd("rewarded-unit-0001");
    Run(2);
    // The reward comes before the hidden report, so a listener to hidden already knows whether it
    // was earned.
    EXPECT_EQ(reports, (std::vector<std::string>{"1.6 rewarded displayed", "1.6 rewarded revenue",
                                                 "3.5 rewarded reward", "3.5 rewarded hidden"}));
}

// The close control ends an ad early: hidden comes after the call, a rewarded video closed early pays
// no reward, and the end the ad had scheduled does not hide the next ad shown after it.
TEST_F(AdMediationStandInTest, TheCloseControlHidesAnAdEarlyWithoutItsReward) {
    Make();
    Initialized();
    network->LoadRewardedAd("rewarded-unit-0001");
    network->LoadInterstitial(Unit);
    Run(0.5);
    // Shown at 1.5, so its own end would be 3.5. It is closed at 2.5 and hidden in the frame at
    // 2.6.
    network->ShowRewardedAd("rewarded-unit-0001");
    Run(1);
    network->CloseFullscreenAd();
    EXPECT_TRUE(network->screenState().fullscreen); // until the report
    Run(0.1);
    EXPECT_FALSE(network->screenState().fullscreen);
    network->ShowInterstitial(Unit);
    // From 2.6 to 4.1, which passes the video's old end at 3.5 but not the interstitial's at 4.6.
    Run(1.5); // past the closed video's own end
    EXPECT_TRUE(network->screenState().fullscreen);
    network->CloseFullscreenAd();
    network->CloseFullscreenAd(); // twice: one hide
    Run(0.1);
    network->CloseFullscreenAd(); // nothing up: nothing happens
    // Runs past 4.6, where the end scheduled for the closed interstitial must not report a second
    // hide.
    Run(3);
    EXPECT_EQ(reports,
              (std::vector<std::string>{"1.5 loaded", "1.6 rewarded displayed", "1.6 rewarded revenue",
                                        "2.6 rewarded hidden", "2.7 displayed", "4.2 hidden"}));
}

TEST_F(AdMediationStandInTest, ShowsFailToDisplayByTheRateOrWhenNothingIsReady) {
    // Set before Make, which builds the network from these settings.
    settings.failureRate = 1;
    Make();
    Initialized();
    network->ShowInterstitial(Unit);
    Frame(0.1);
    network->LoadInterstitial(Unit);
    Run(0.5);
    network->ShowInterstitial(Unit);
    Frame(0.1);
    // The two failures have different codes: -24 when no ad was loaded, -4205 when a loaded one
    // fails by the rate.
    EXPECT_EQ(reports,
              (std::vector<std::string>{"1.1 display failed -24", "1.6 loaded", "1.7 display failed -4205"}));
    EXPECT_FALSE(network->IsInterstitialReady(Unit)) << "the failed ad is used up";
    EXPECT_FALSE(network->screenState().fullscreen);
}

TEST_F(AdMediationStandInTest, BannersStayVisibleOnceShownAndTheDebuggerIsCounted) {
    Make();
    Initialized();
    EXPECT_FALSE(network->screenState().banner);
    network->CreateBanner("banner-unit-0001", BannerPosition::BottomCenter);
    network->SetBannerBackgroundColor("banner-unit-0001", Color::Black());
    EXPECT_FALSE(network->screenState().banner) << "created hidden";
    Run(0.5);
    network->ShowBanner("banner-unit-0001");
    Run(10);
    // The clock is at 11.5, yet visibleSince stays at 1.5: showing a visible banner again does not
    // restart its time.
    network->ShowBanner("banner-unit-0001");
    auto banner = network->screenState().banner;
    ASSERT_TRUE(banner);
    EXPECT_EQ(banner->position, BannerPosition::BottomCenter);
    EXPECT_EQ(banner->background, Color::Black());
    EXPECT_DOUBLE_EQ(banner->visibleSince, 1.5);

    network->ShowMediationDebugger();
    EXPECT_EQ(network->mediationDebuggerShownCount(), 1);
    EXPECT_TRUE(log.Contains("[AdMediation] ShowMediationDebugger()"));
}

TEST_F(AdMediationStandInTest, ANewEngineForgetsWhatWasInFlightButKeepsTheInitialisation) {
    Make();
    Initialized();
    network->LoadInterstitial(Unit);
    network->LoadRewardedAd("rewarded-unit-0001");
    Run(0.5);
    network->ShowRewardedAd("rewarded-unit-0001");
    // Still loading when the engine goes, since no frame runs after it.
    network->LoadInterstitial("loading-unit-0001");
    // Reset first, because assigning the new engine directly would construct it while the old one
    // still existed.
    engine.reset(); // the next run of the game, in the same process
    engine = std::make_unique<Engine>();
    EXPECT_FALSE(network->IsInterstitialReady(Unit));
    EXPECT_FALSE(network->screenState().fullscreen);

    int initialised = 0;
    network->initializedEvent.Add([&](const SdkConfiguration&) { ++initialised; });
    network->InitializeSdk();
    Frame(0.1);
    EXPECT_EQ(initialised, 1) << "an initialised SDK reports again";
    reports.clear();
    network->LoadInterstitial("loading-unit-0001");
    Run(0.5);
    // The new engine's clock starts from 0: one frame, then 0.5 of latency. If the old load still
    // counted as running, this one would be ignored as a duplicate and nothing would be reported.
    EXPECT_EQ(reports, (std::vector<std::string>{"0.6 loaded"})) << "not stuck loading";
}

TEST_F(AdMediationStandInTest, ReportsDueAfterTheNetworkIsGoneAreDropped) {
    Make();
    network->InitializeSdk();
    network->LoadInterstitial(Unit);
    network.reset();
    // Passes both due times, 0.5 for the load and 1.0 for the initialisation.
    Run(2); // no use of the freed network (the sanitizer build checks)
    EXPECT_TRUE(reports.empty());
}

} // namespace
