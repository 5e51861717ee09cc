/*
 * Checks the mediation debugger window against a simulated ad service installed in the SDK
 * registry. The panel is not handed the service; it follows whichever one the registry holds. The
 * tests ask the service to open or close its debugger, then draw a frame and look for the ImGui
 * window. One test also steps the engine through loading and showing ads and compares the state
 * that the service reports.
 */
#include "platform/sdk/AdMediationStandIn.h"
#include "platform/sdk/MediationDebuggerPanel.h"
#include "platform/sdk/SdkRegistry.h"
#include "support/EngineFixture.h"

#include <imgui.h>
#include <imgui_internal.h>
#include <memory>

using namespace Platform;
using namespace Platform::Sdk;

namespace {

class MediationDebuggerPanelTest : public Testing::EngineTest {
protected:
    // Filling always and failing never makes the outcome certain, while the fixed delays, 1 second
    // to initialise and 0.5 to load, let the tests choose the moment they look.
    std::shared_ptr<AdMediationStandIn> ads =
        std::make_shared<AdMediationStandIn>(AdNetworkSettings::Parse("fill=1,fail=0,latency=0.5,init=1"));
    MediationDebuggerPanel panel;

    void SetUp() override { SdkRegistry::SetAdMediation(ads); }
    void TearDown() override {
        EngineTest::TearDown();
        SdkRegistry::Reset();
    }
    // A panel that draws nothing counts as not shown, and its context is not touched. Otherwise
    // the context is made current for the lookup and the previous one restored.
    bool WindowShown() {
        if (!panel.DrawFrame(1080, 1920)) {
            return false;
        }
        ImGuiContext* previous = ImGui::GetCurrentContext();
        ImGui::SetCurrentContext(panel.context());
        ImGuiWindow* window = ImGui::FindWindowByName(MediationDebuggerPanel::Title);
        bool shown = window != nullptr && window->Active;
        ImGui::SetCurrentContext(previous);
        return shown;
    }
};

TEST_F(MediationDebuggerPanelTest, TheSdksCallOpensThePanelUntilClosed) {
    EXPECT_FALSE(WindowShown());
    ads->ShowMediationDebugger();
    EXPECT_TRUE(WindowShown());
    ads->CloseMediationDebugger();
    EXPECT_FALSE(WindowShown());
}

TEST_F(MediationDebuggerPanelTest, ShowsTheNetworkAndWhatEachUnitHolds) {
    ads->SetSdkKey("sdk-key");
    ads->InitializeSdk();
    // Just past the initialisation delay of 1 second.
    engine->RunFor(1.1);
    ads->CreateBanner("banner-unit", BannerPosition::BottomCenter);
    ads->ShowBanner("banner-unit");
    ads->LoadInterstitial("interstitial-unit");
    ads->LoadRewardedAd("rewarded-unit");
    // Longer than the 0.5 second latency, so both ads requested above are loaded and the rewarded
    // one can be shown.
    engine->RunFor(0.6);
    ads->ShowRewardedAd("rewarded-unit");
    // Requested one frame before the state is read, far less than the latency, so this unit is
    // still loading.
    ads->LoadInterstitial("other-unit");
    Frame();

    auto state = ads->debuggerState();
    EXPECT_EQ(state.networkName, "Simulated");
    EXPECT_DOUBLE_EQ(state.settings.fillRate, 1.0);
    EXPECT_TRUE(state.hasSdkKey);
    EXPECT_TRUE(state.initialized);
    ASSERT_EQ(state.banners.size(), 1u);
    EXPECT_TRUE(state.banners[0].visible);
    std::vector<std::string> units;
    for (const auto& unit : state.units) {
        units.push_back(std::string(unit.kind) + " " + unit.adUnitId + " " + unit.state);
    }
    EXPECT_EQ(units, (std::vector<std::string>{"interstitial interstitial-unit loaded",
                                               "interstitial other-unit loading",
                                               "rewarded ad rewarded-unit showing"}));
    ASSERT_TRUE(state.showing.has_value());
    EXPECT_EQ(state.showing->adUnitId, "rewarded-unit");

    ads->ShowMediationDebugger();
    EXPECT_TRUE(WindowShown());
}

TEST_F(MediationDebuggerPanelTest, OnlyTheInstalledSdksDebuggerShows) {
    SdkRegistry::SetAdMediation(nullptr); // the next use makes a fresh stand-in...
    // The fixture's shared pointer keeps the old service alive after the registry has let it go,
    // so the call is valid but reaches no panel.
    ads->ShowMediationDebugger();         // ...so the old one's debugger is not the installed SDK's
    EXPECT_FALSE(WindowShown());
}

} // namespace
