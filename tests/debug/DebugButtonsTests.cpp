#include "debug/AppLovinDebugButton.h"
#include "debug/UrlButton.h"
#include "platform/device/Device.h"
#include "platform/engine/GameObject.h"
#include "platform/sdk/AdMediationStandIn.h"
#include "platform/sdk/SdkRegistry.h"
#include "platform/ui/Button.h"
#include "support/EngineFixture.h"

#include <memory>

using namespace Platform;
using Core::UI::Buttons::AppLovinDebugButton;
using Core::UI::Buttons::UrlButton;

namespace {

// The hold-to-open element over the desktop ad stand-in, in a development build unless a case says not.
class AppLovinDebugButtonTest : public Testing::EngineTest {
protected:
    std::shared_ptr<Sdk::AdMediationStandIn> ads = std::make_shared<Sdk::AdMediationStandIn>();
    AppLovinDebugButton* button = nullptr;
    PointerEventData pointer;
    // Read while the fixture is constructed, before SetUp forces the flag on, so TearDown can
    // restore the earlier value.
    bool wasDevelopmentBuild = Device::IsDevelopmentBuild();

    void SetUp() override {
        Device::SetDevelopmentBuild(true);
        Sdk::SdkRegistry::SetAdMediation(ads);
        button = GameObject::Create("DebugButton")->AddComponent<AppLovinDebugButton>();
    }
    void TearDown() override {
        EngineTest::TearDown();
        Sdk::SdkRegistry::Reset();
        Device::SetDevelopmentBuild(wasDevelopmentBuild);
    }
    // Holds the element for `seconds`, then lets go and runs on a while.
    void Hold(double seconds) {
        button->OnPointerDown(pointer);
        engine->RunFor(seconds);
        button->OnPointerUp(pointer);
        // Time runs on after the release so that a hold which was not cancelled would show: 4
        // seconds held plus these 3 would pass the 5 second mark.
        engine->RunFor(3);
    }
};

TEST_F(AppLovinDebugButtonTest, OnlyAFullHoldOpensTheMediationDebuggerOnce) {
    Hold(4);
    EXPECT_EQ(ads->mediationDebuggerShownCount(), 0);
    EXPECT_FALSE(log.Contains("show app loving debug"));
    Hold(5.05);
    EXPECT_EQ(ads->mediationDebuggerShownCount(), 1);
    EXPECT_TRUE(ads->mediationDebuggerOpen());
    EXPECT_EQ(log.Count(LogLevel::Info, "show app loving debug"), 1u);
}

// Together the presses last 6 seconds, enough to open the debugger if held time were carried from
// one press to the next.
TEST_F(AppLovinDebugButtonTest, TwoShortPressesDoNotAddUp) {
    Hold(3);
    Hold(3);
    EXPECT_EQ(ads->mediationDebuggerShownCount(), 0);
}

TEST_F(AppLovinDebugButtonTest, OutsideDevelopmentBuildsAHoldDoesNothing) {
    // SetUp has already created the button in a development build, so the flag has to be honoured
    // after creation too.
    Device::SetDevelopmentBuild(false);
    Hold(6);
    EXPECT_EQ(ads->mediationDebuggerShownCount(), 0);
}

class UrlButtonTest : public Testing::EngineTest {
protected:
    std::vector<std::string> opened;

    void SetUp() override {
        Device::SetUrlOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    void TearDown() override {
        EngineTest::TearDown();
        // The opener captures this fixture, so leaving it installed would let a later call reach a
        // destroyed object.
        Device::SetUrlOpener(nullptr);
    }
};

TEST_F(UrlButtonTest, AClickOpensTheUrlUntilTheButtonIsDestroyed) {
    auto* object = GameObject::Create("Privacy");
    auto* button = object->AddComponent<Button>();
    object->AddComponent<UrlButton>()->url = "https://example.com/privacy";
    button->onClick.Invoke();
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.com/privacy"});

    // Only the UrlButton goes; the Button stays alive, so the second click shows that the listener
    // was removed with its component. The frame lets the destruction take effect first.
    Object::Destroy(object->GetComponent<UrlButton>());
    Frame();
    button->onClick.Invoke();
    EXPECT_EQ(opened.size(), 1u);
}

TEST_F(UrlButtonTest, AnAddressThatIsNoWebAddressIsNotOpened) {
    auto* object = GameObject::Create("Bad");
    auto* button = object->AddComponent<Button>();
    object->AddComponent<UrlButton>()->url = "file:///etc/passwd";
    button->onClick.Invoke();
    EXPECT_TRUE(opened.empty());
}

} // namespace
