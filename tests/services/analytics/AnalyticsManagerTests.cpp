#include "platform/sdk/AppEventsStandIn.h"
#include "platform/sdk/AttributionStandIn.h"
#include "platform/sdk/ProductAnalyticsStandIn.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/analytics/containers/AmplitudeAnalyticContainer.h"
#include "services/analytics/containers/AppsFlyerAnalyticSystem.h"
#include "services/analytics/containers/FacebookAnalyticContainer.h"
#include "tests/services/ServicesFixture.h"

using namespace Core::Analytics;
using namespace Core::Analytics::AnalyticContainers;
using Platform::LogLevel;
using Platform::Sdk::AttributionStandIn;
using Platform::Sdk::ProductAnalyticsStandIn;

namespace {

// Records what reaches it, into a journal shared by all recorders of a test.
class Recorder : public IAnalyticContainer {
public:
    Recorder(AnalyticsType type, Testing::Journal& journal) : _type(type), _journal(journal) {}
    void Initialize() override { _journal.Add(std::string(ToString(_type)) + " initialised"); }
    AnalyticsType GetContainerType() override { return _type; }
    // Ready from the start, so an entry missing from the journal cannot be put down to an adapter
    // that is still starting.
    bool IsInitialized() override { return true; }
    void SendCustomEvent(const std::string& eventName, const EventParams& events) override {
        _journal.Add(std::string(ToString(_type)) + " " + eventName + " " + events.ToJson().dump());
        received = &events;
    }
    void SendPurchaseEvent(const std::string&, float, const std::string&, const std::string&) override {}
    void EndSessionEvent() override {}

    // Address of the last parameters received, kept to tell whether two adapters were given the
    // same object. It is meant for comparing only: the parameters belong to the caller and may be
    // gone later.
    const EventParams* received = nullptr;

private:
    AnalyticsType _type;
    // Held by reference, so the journal has to outlive the recorder.
    Testing::Journal& _journal;
};

class AnalyticsManagerTest : public Testing::ServicesTest {
protected:
    Testing::Journal journal;
};

TEST_F(AnalyticsManagerTest, EventsReachTheListedKindsInTheOrderTheAdaptersWereAdded) {
    auto appsFlyer = std::make_shared<Recorder>(AnalyticsType::AppsFlyer, journal);
    auto amplitude = std::make_shared<Recorder>(AnalyticsType::Amplitude, journal);
    // One adapter goes in through the constructor and two through AddContainer. Both ways
    // initialise it, in the order of adding.
    AnalyticsManager manager({appsFlyer});
    manager.AddContainer(std::make_shared<Recorder>(AnalyticsType::Facebook, journal));
    manager.AddContainer(amplitude);
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"AppsFlyer initialised", "Facebook initialised",
                                                         "Amplitude initialised"}));
    journal.Clear();

    EventParams params{{"level_id", 4}};
    // The list only selects kinds. It names Amplitude first and twice, yet each selected adapter
    // receives the event once, in the order of adding, and Facebook receives nothing. The
    // broadcast line in the log keeps the list as written, repeat included, while only two sends
    // are logged.
    manager.SendCustomEvent("x", params,
                            {AnalyticsType::Amplitude, AnalyticsType::AppsFlyer, AnalyticsType::Amplitude});
    EXPECT_EQ(journal.entries,
              (std::vector<std::string>{R"(AppsFlyer x {"level_id":4})", R"(Amplitude x {"level_id":4})"}));
    EXPECT_TRUE(
        log.Contains("[AnalyticsManager] BrodCastEvent x in systems Amplitude ; AppsFlyer ; Amplitude ; "));
    EXPECT_EQ(log.Count(LogLevel::Info, "[AnalyticsManager] SendCustomEvent Send event into "), 2u);
    EXPECT_EQ(appsFlyer->received, amplitude->received) << "one dictionary for every adapter";

    journal.Clear();
    log.Clear();
    // No adapter of this kind was added, so the event reaches nobody, but the broadcast is still
    // logged.
    manager.SendCustomEvent("y", &params, {AnalyticsType::Firebase});
    EXPECT_TRUE(journal.entries.empty());
    EXPECT_TRUE(log.Contains("BrodCastEvent y in systems Firebase ; "));

    // Null parameters arrive as an empty set, written as {}. The adapters take a reference, so the
    // manager has to supply an object here.
    manager.SendCustomEvent("z", nullptr, {AnalyticsType::AppsFlyer});
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"AppsFlyer z {}"}));
}

TEST_F(AnalyticsManagerTest, TheAdaptersHandTheirSdksTextOrTypedValues) {
    AnalyticsManager manager;
    auto appsFlyer = std::make_shared<AppsFlyerAnalyticSystem>("Abcdefghij0123456789XY", "0123456789");
    EventParams params{{"level_id", 3}, {"won", true}};
    appsFlyer->SendCustomEvent("before", params); // not initialised: dropped
    EXPECT_TRUE(log.Contains("[AppsFlyerAnalyticSystem] not Initialized !!! return! ;"));

    // Being added initialises the same adapter that dropped the event above, so from here on it
    // sends.
    manager.AddContainer(appsFlyer);
    manager.AddContainer(std::make_shared<FacebookAnalyticContainer>());
    manager.AddContainer(std::make_shared<AmplitudeAnalyticContainer>("0123456789abcdef0123456789abcdef"));
    manager.SendCustomEvent("level_started", params,
                            {AnalyticsType::AppsFlyer, AnalyticsType::Amplitude, AnalyticsType::Facebook});
    // The Facebook adapter was listed for level_started too, but that event came before this frame
    // and is lost, not queued: only level_failed appears in its journal.
    Frame(); // the app-event SDK completes its initialisation
    manager.SendCustomEvent("level_failed", params, {AnalyticsType::Facebook});

    auto attribution = Lines(AttributionStandIn::Service, "level_started");
    ASSERT_EQ(attribution.size(), 1u);
    // Attribution gets text, with the boolean written as "True", while product analytics below
    // keeps 3 as a number.
    EXPECT_EQ(attribution[0]["values"]["level_id"], "3");
    EXPECT_EQ(attribution[0]["values"]["won"], "True");
    EXPECT_TRUE(Lines(AttributionStandIn::Service, "before").empty());
    auto product = Lines(ProductAnalyticsStandIn::Service, "level_started");
    ASSERT_EQ(product.size(), 1u);
    EXPECT_EQ(product[0]["properties"]["level_id"], 3);
    EXPECT_EQ(Events(Platform::Sdk::AppEventsStandIn::Service), (std::vector<std::string>{"level_failed"}))
        << "the app-event adapter sends only once its SDK is ready";
    EXPECT_TRUE(log.Contains("[AppsFlyerAnalyticSystem] CustomEvent eventName : level_started ;"));
}

TEST_F(AnalyticsManagerTest, APurchasePriceReachesAttributionWithADecimalPointWhateverTheDevice) {
    AppsFlyerAnalyticSystem appsFlyer("Abcdefghij0123456789XY", "0123456789");
    appsFlyer.Initialize();
    // Replaces the device's own number formatting, so the comma case runs on any machine. The
    // revenue sent must still read 1.99.
    appsFlyer.priceText = [](float) { return std::string("1,99"); }; // a device writing decimal commas
    appsFlyer.SendPurchaseEvent("t-1", 1.99f, "coins", "EUR");

    auto purchase = Lines(AttributionStandIn::Service, "af_purchase");
    ASSERT_EQ(purchase.size(), 1u);
    EXPECT_EQ(purchase[0]["values"].dump(),
              R"({"af_content_id":"t-1","af_content_type":"coins","af_revenue":"1.99","af_currency":"EUR"})");
    // Only the length is compared, since 0.5 takes three characters whether the device writes a
    // point or a comma.
    EXPECT_EQ(AppsFlyerAnalyticSystem::DevicePriceText(0.5f).size(), 3u);
}

} // namespace
