/*
 * Holds the title of the settings window down with a scripted pointer and checks that the ad
 * network's debugger opens after five seconds and not after four. The fixture switches to a
 * development build, installs a simulated ad network, builds audio and windows, and opens the
 * settings window. The build flag, the managers, the resources and the SDK registry are global, so
 * TearDown puts them back.
 */
#include "content/AudioContent.h"
#include "content/WindowsContent.h"
#include "core/registry/ManagersHolder.h"
#include "core/ui/windows/WindowsManager.h"
#include "platform/audio/AudioSystem.h"
#include "platform/device/Device.h"
#include "platform/input/EventSystem.h"
#include "platform/input/InputScript.h"
#include "platform/resources/Resources.h"
#include "platform/sdk/AdMediationStandIn.h"
#include "platform/sdk/SdkRegistry.h"
#include "support/EngineFixture.h"
#include "support/TempDataFolder.h"

using namespace Platform;
using Core::ManagersSystem::ManagersHolder;
using Core::UI::Windows::WindowsManager;

namespace {

// The settings window of the shipped windows, its title held down by the pointer in a development build.
class DebugButtonScenarioTest : public Testing::EngineTest {
protected:
    Tests::TempDataFolder data;
    // Read while the fixture is constructed, before SetUp changes the flag, so that TearDown can
    // restore the real value.
    bool wasDevelopmentBuild = Device::IsDevelopmentBuild();
    std::shared_ptr<Sdk::AdMediationStandIn> ads = std::make_shared<Sdk::AdMediationStandIn>();

    void SetUp() override {
        Device::SetDevelopmentBuild(true);
        Sdk::SdkRegistry::SetAdMediation(ads);
        ManagersHolder::ClearForTests();
        AudioSystem::Install(*engine, AudioOutput::Null);
        Content::AudioContent::Build();
        Content::WindowsContent::RegisterTemplates();
        Content::WindowsContent::Build();
        ManagersHolder::GetManager<WindowsManager>().Open("SettingsWindow", {});
        engine->RunFor(0.5);
    }
    void TearDown() override {
        EngineTest::TearDown();
        ManagersHolder::ClearForTests();
        Resources::Clear();
        Sdk::SdkRegistry::Reset();
        Device::SetDevelopmentBuild(wasDevelopmentBuild);
    }
    // Presses the middle of nothing but the title's own screen point, lets time pass and releases.
    // The release ends the hold, so the next call starts counting from zero. A failed assertion in
    // here leaves the helper, not the test that called it.
    void HoldTitle(double seconds) {
        GameObject* title = InputScript::FindByPath("SettingsWindow/Content/Card/Header/Title");
        ASSERT_NE(title, nullptr);
        auto point = EventSystem::Get().ScreenPointOf(*title);
        ASSERT_TRUE(point.has_value());
        EventSystem::Get().Enqueue({PointerAction::Down, *point});
        engine->RunFor(seconds);
        EventSystem::Get().Enqueue({PointerAction::Up, *point});
        engine->RunFor(0.5);
    }
};

TEST_F(DebugButtonScenarioTest, HoldingTheSettingsTitleFiveSecondsOpensTheMediationDebugger) {
    HoldTitle(4);
    EXPECT_EQ(ads->mediationDebuggerShownCount(), 0);
    // The extra 0.1 s leaves room for frame steps around the five-second mark. A count of 1 also
    // shows that the earlier 4 seconds were not added on.
    HoldTitle(5.1);
    EXPECT_EQ(ads->mediationDebuggerShownCount(), 1);
    EXPECT_TRUE(ManagersHolder::GetManager<WindowsManager>().IsWindowOpened("SettingsWindow"));
}

} // namespace
