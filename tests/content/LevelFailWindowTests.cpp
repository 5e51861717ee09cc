/*
 * Checks the retry button of the fail window with a simulated ad network, without booting the
 * whole game. SetUp registers a counting scene in place of the level, loads an advert and builds
 * the windows; each test then opens the window with a level number and a scene name, presses retry
 * and looks at what followed. A retry with a scene loads it and closes the window, and shows an
 * interstitial when the level divides by 3.
 */
#include "content/WindowsContent.h"
#include "core/ui/windows/WindowsManager.h"
#include "platform/resources/Resources.h"
#include "support/ScriptedTap.h"
#include "tests/services/ads/AdsFixture.h"
#include "ui/windows/LevelFailWindow.h"

using namespace Platform;
using Core::ManagersSystem::ManagersHolder;
using Core::UI::Windows::WindowsManager;

namespace {

// The shipped level fail window over the simulated ad network, pressed through the pointer.
class LevelFailWindowTest : public Testing::AdsTest {
protected:
    WindowsManager* windows = nullptr;
    // Goes up when the scene registered as Level_01 is built, so it shows that retry really loaded
    // it.
    int reloads = 0;

    void SetUp() override {
        AdsTest::SetUp();
        engine->scenes().Register("Level_01", [this](SceneContent&) { ++reloads; });
        BuildReady(); // an interstitial is loaded
        Content::WindowsContent::RegisterTemplates();
        Content::WindowsContent::Build();
        windows = &ManagersHolder::GetManager<WindowsManager>();
    }
    void TearDown() override {
        AdsTest::TearDown();
        Resources::Clear();
    }
    void OpenAndRetry(Core::UI::Windows::WindowArgs args) {
        windows->Open("LevelFailWindow", std::move(args));
        Run(0.3);
        ASSERT_TRUE(windows->IsWindowOpened("LevelFailWindow"));
        Testing::TapByPath(*engine, "LevelFailWindow/retryButton");
        Run(0.4); // the window fades out
    }
    bool InterstitialShowing() const { return network->screenState().fullscreen.has_value(); }
};

TEST_F(LevelFailWindowTest, RetryReloadsAndEveryThirdLevelShowsAnInterstitial) {
    OpenAndRetry({3, "Level_01"});
    EXPECT_EQ(reloads, 1);
    EXPECT_FALSE(windows->IsWindowOpened("LevelFailWindow"));
    EXPECT_TRUE(InterstitialShowing());
}

TEST_F(LevelFailWindowTest, OtherLevelsRetryWithoutAnAdvert) {
    // 4 does not divide by 3. An advert is ready from SetUp, so its absence comes from the level
    // and not from an empty network.
    OpenAndRetry({4, "Level_01"});
    EXPECT_EQ(reloads, 1);
    EXPECT_FALSE(InterstitialShowing());
    EXPECT_TRUE(log.Contains("Window \"LevelFailWindow\" opened"));
}

TEST_F(LevelFailWindowTest, WithoutASceneTheRetryOnlyDisablesItself) {
    // With no scene name there is nothing to load, so the window stays open and its button can
    // still be examined after the press.
    OpenAndRetry({6, nullptr});
    EXPECT_EQ(reloads, 0);
    ASSERT_TRUE(windows->IsWindowOpened("LevelFailWindow"));
    auto* window = static_cast<UI::Windows::LevelFailWindow*>(windows->Find("LevelFailWindow"));
    EXPECT_FALSE(window->retryButton->interactable());
    EXPECT_EQ(window->levelLabel->text(), "Level 6");
}

} // namespace
