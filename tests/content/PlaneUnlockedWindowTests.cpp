#include "content/BootScene.h"
#include "content/Scenes.h"
#include "core/registry/ManagersHolder.h"
#include "core/startup/GameInitializer.h"
#include "core/ui/windows/WindowsManager.h"
#include "gameplay/skins/SkinsManager.h"
#include "platform/resources/Resources.h"
#include "platform/sdk/AdMediationStandIn.h"
#include "platform/sdk/SdkRegistry.h"
#include "platform/storage/Preferences.h"
#include "support/BootedGameReset.h"
#include "support/EngineFixture.h"
#include "support/ScriptedTap.h"
#include "support/TempDataFolder.h"
#include "ui/windows/PlaneUnlockedWindow.h"

using namespace Platform;
using Core::GameInitializer;
using Core::ManagersSystem::ManagersHolder;
using Gameplay::Skins::SkinsManager;
using SkinType = SkinsManager::SkinType;

namespace {

// The shipped game up to its first scene, with an ad network that always fills, then the window.
class PlaneUnlockedWindowTest : public Testing::EngineTest {
protected:
    Tests::TempDataFolder data;
    Core::UI::Windows::WindowsManager* windows = nullptr;
    int collected = 0;

    void SetUp() override {
        ManagersHolder::ClearForTests();
        Sdk::SdkRegistry::Reset();
        // Set after the registry reset and before the boot, so that the start-up finds this
        // network.
        Sdk::SdkRegistry::SetAdMediation(std::make_shared<Sdk::AdMediationStandIn>(
            Sdk::AdNetworkSettings::Parse("fill=1,latency=0.2,fail=0,length=1,init=0.2")));
        Preferences::SetInt(GameInitializer::PrivacyPolicyKey, 1);
        Content::RegisterScenes(engine->scenes());
        // A fresh data folder: the start-up goes to fold the first plane; a stand-in scene here.
        int folding = 0;
        engine->scenes().Register("MainScreen", [&folding](SceneContent&) { ++folding; });
        engine->StartScene(Content::BootScene::Name);
        // If the scene is not reached in time, the fatal failure ends SetUp with the windows
        // pointer still null, and the test framework skips the test body.
        ASSERT_TRUE(engine->RunUntil([&] { return folding == 1; }, 5));
        engine->RunFor(1); // the ads have loaded
        windows = &ManagersHolder::GetManager<Core::UI::Windows::WindowsManager>();
    }
    void TearDown() override {
        EngineTest::TearDown();
        Testing::ForgetBootedGame();
    }
    void Tap(const std::string& path) { Testing::TapByPath(*engine, path); }
    std::function<void()> Counter() {
        return [this] { ++collected; };
    }
};

TEST_F(PlaneUnlockedWindowTest, FourArgumentsMeanFreeCollection) {
    // With the fifth argument left out the window counts as a free collection; the next test
    // passes false there to get the video view.
    windows->Open("PlaneUnlockedWindow", {SkinType::Plane, 3, 4, Counter()});
    engine->RunFor(0.3);
    auto* window = static_cast<UI::Windows::PlaneUnlockedWindow*>(windows->Find("PlaneUnlockedWindow"));
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->freeCollection());
    Tap("PlaneUnlockedWindow/freeView/collectButton");
    EXPECT_EQ(collected, 1);
    EXPECT_FALSE(windows->IsWindowOpened("PlaneUnlockedWindow"));
}

TEST_F(PlaneUnlockedWindowTest, TheVideoPathBuysAndSelectsTheBombOnceTheVideoStarts) {
    auto& skins = ManagersHolder::GetManager<SkinsManager>();
    // Makes sure the bomb is not owned yet, so the purchase found at the end must come from the
    // video press.
    ASSERT_FALSE(skins.IsPurchased(SkinType::Bomb, 4));
    windows->Open("PlaneUnlockedWindow", {SkinType::Bomb, 4, 4, Counter(), false});
    engine->RunFor(0.3);
    Tap("PlaneUnlockedWindow/freeView/collectButton"); // hidden on this path: skipped
    EXPECT_EQ(collected, 0);
    Tap("PlaneUnlockedWindow/adsView/adsCollectButton");
    // No advert is closed here: the skin is collected once the video is running, unlike the reward
    // window, which pays only after its video has been closed.
    engine->RunFor(0.5);
    EXPECT_EQ(collected, 1);
    EXPECT_TRUE(skins.IsPurchased(SkinType::Bomb, 4));
    EXPECT_EQ(skins.SelectedSkin(SkinType::Bomb), 4);
    EXPECT_FALSE(windows->IsWindowOpened("PlaneUnlockedWindow"));
}

} // namespace
