/*
 * Drives the reward window inside a booted game by simulated presses and judges it by the coin
 * balance, the callback count and whether the window is still open. The window has two exits:
 * continue pays the plain reward, while the bonus button pays five times as much once a video has
 * been closed. Either way the window then runs its callback, if it has one, and closes. The waits
 * between steps decide which stage a check sees, so changing one can move a check into another
 * stage.
 */
#include "gameplay/skins/BonusSkinsManager.h"
#include "platform/ui/CanvasGroup.h"
#include "tests/content/BootedGame.h"
#include "ui/windows/LevelCompleteWindow.h"
#include "ui/windows/PlaneUnlockedWindow.h"

#include <gtest/gtest.h>

using namespace Platform;
using Core::ManagersSystem::ManagersHolder;
using Gameplay::BonusSkinsManager;
using UI::Windows::LevelCompleteWindow;

namespace {

constexpr const char* ContinuePath = "LevelCompleteWindow/continueGroup/continueButton";
constexpr const char* BonusPath = "LevelCompleteWindow/bonusButton";
// The last test brackets this value: after 1.5 both buttons are still asleep, and after another
// 1.0 they respond.
constexpr double Appeared = 2.5; // the window has grown in, the bar filled, the buttons come alive

// The shipped reward window after a won level, pressed through the pointer.
class LevelCompleteWindowTest : public Testing::BootedGame {
protected:
    Testing::Journal journal;
    // Counts only for windows opened through OpenWith; tests that open the window themselves pass
    // their own callback or none.
    int callbacks = 0;

    BonusSkinsManager& BonusSkins() { return ManagersHolder::GetManager<BonusSkinsManager>(); }
    LevelCompleteWindow* Window() { return Find<LevelCompleteWindow>(LevelCompleteWindow::Name); }

    // Opens the window for `reward` on `level` and lets it appear completely.
    void OpenWith(int reward, int level) {
        // The lambda is wrapped in std::function so that the argument has that type and not the
        // lambda's own.
        windows->Open(LevelCompleteWindow::Name,
                      {reward, std::function<void()>([this] { ++callbacks; }), level});
        Run(Appeared);
        // A fatal assertion returns only from this helper, so the calling test is marked as failed
        // but carries on.
        ASSERT_NE(Window(), nullptr);
    }
};

TEST_F(LevelCompleteWindowTest, ContinuePaysTheRewardThenCallsBackThenCloses) {
    const int before = Coins();
    // The entry records the total gained since the start, so a second payment of 120 would be
    // logged as "paid 240".
    Wallet().WalletUpdated.Add(
        [this, before](CurrencyType) { journal.Add("paid " + std::to_string(Coins() - before)); });
    windows->WindowClosedEvent.Add([this](std::string name) { journal.Add("closed " + name); });
    windows->Open(LevelCompleteWindow::Name,
                  {120, std::function<void()>([this] {
                       // Still the whole window: its disappearance has not begun.
                       auto* group = Window()->GetComponent<CanvasGroup>();
                       journal.Add(group->interactable() ? "callback" : "callback late");
                   }),
                   4});
    Run(Appeared);
    LevelCompleteWindow* window = Window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->levelLabel->text(), "Level 4");
    EXPECT_EQ(window->moneyLabel->text(), "120");
    EXPECT_EQ(window->bonusMoneyLabel->text(), "Get x5");

    Tap(ContinuePath);
    Run(1.5);
    EXPECT_EQ(Coins() - before, 120);
    // Comparing the whole list checks order and number together: a repeated payment, callback or
    // closing would add an entry and fail.
    EXPECT_EQ(journal.entries,
              (std::vector<std::string>{"paid 120", "callback", "closed LevelCompleteWindow"}));
}

TEST_F(LevelCompleteWindowTest, TheBonusPathPaysFiveTimesWithFlyingCoinsOnceTheVideoIsClosedAndOnlyOnce) {
    const int before = Coins();
    OpenWith(120, 4);
    ASSERT_TRUE(Window()->bonusButton->gameObject().activeSelf());
    // The short waits keep the three presses close together, before the video takes the screen.
    Tap(BonusPath, 0.05);
    Tap(BonusPath, 0.05);    // a second press while the video starts pays nothing more
    Tap(ContinuePath, 0.05); // still looks live, but the way out has been taken
    Run(0.5);
    ASSERT_TRUE(network->screenState().fullscreen.has_value()) << "the video is not showing";
    EXPECT_EQ(Coins(), before) << "paid under the video, where the player cannot see it";
    // Closing the video is what releases the payment: the balance was unchanged just before, and
    // the coins fly just after.
    network->CloseFullscreenAd();
    Run(0.1);
    ASSERT_NE(Window(), nullptr) << "the window left before its coins flew";
    EXPECT_TRUE(Window()->bonusMoneyAnimation->money.front()->gameObject().activeInHierarchy());
    Run(2);
    // 120 x 5 = 600. The same check is repeated after a further wait, because a late second bonus
    // would make it 1200 and a late continue payment 720.
    EXPECT_EQ(Coins() - before, 600);
    Run(1.5);
    EXPECT_EQ(Coins() - before, 600);
    EXPECT_EQ(callbacks, 1);
    EXPECT_FALSE(windows->IsWindowOpened(LevelCompleteWindow::Name));
}

TEST_F(LevelCompleteWindowTest, AVideoThatFailsToShowLeavesBothWaysOpen) {
    const int before = Coins();
    OpenWith(120, 4);
    // The settings change only after the window has fully appeared, so the failure meets a bonus
    // button that is already live.
    network->SetSettings(
        Platform::Sdk::AdNetworkSettings::Parse("fill=1,latency=0.2,fail=1,length=1,init=0.2"));
    Tap(BonusPath);
    Run(1.5);
    EXPECT_EQ(Coins(), before);
    EXPECT_TRUE(Window()->bonusButton->interactable());
    Tap(ContinuePath);
    Run(1.5);
    // Exactly the plain 120: the failed video paid nothing and did not use up the way out.
    EXPECT_EQ(Coins() - before, 120);
    EXPECT_EQ(callbacks, 1);
}

TEST_F(LevelCompleteWindowTest, EveryThirdLevelLeavesWithAnInterstitial) {
    struct Case {
        int level;
        bool interstitial;
    };
    // Of the three levels only 6 divides by 3. Each opening also moves the skin bar one step of
    // 20%, so three rounds reach 60% and no skin offer gets in the way.
    for (Case c : {Case{5, false}, Case{6, true}, Case{7, false}}) {
        SCOPED_TRACE(c.level);
        OpenWith(100, c.level);
        Tap(ContinuePath);
        Run(1.5);
        ASSERT_FALSE(windows->IsWindowOpened(LevelCompleteWindow::Name));
        EXPECT_EQ(InterstitialShowing(), c.interstitial);
        Run(1.5); // any advert is over and the next one has loaded
    }
}

TEST_F(LevelCompleteWindowTest, CompletingTheBarOffersTheSkinInsteadOfAnAdvert) {
    // A skin takes five steps. These four do not finish it, and the window takes the fifth as it
    // opens.
    for (int step = 0; step < 4; ++step) {
        ASSERT_FALSE(BonusSkins().TryMoveNext());
    }
    // Copied before the window opens, so the expected picture does not depend on which skin is
    // current after the bar completes.
    const BonusSkinsManager::BonusSkin won = *BonusSkins().GetCurrentSkin();
    // Level 6 would normally end with an interstitial, so its absence below shows that the skin
    // offer replaced it.
    OpenWith(100, 6);
    EXPECT_TRUE(Window()->skinProgressCompleted());
    Tap(ContinuePath);
    Run(1.5);
    EXPECT_FALSE(InterstitialShowing());
    auto* unlocked = Find<UI::Windows::PlaneUnlockedWindow>("PlaneUnlockedWindow");
    ASSERT_NE(unlocked, nullptr);
    EXPECT_FALSE(unlocked->freeCollection());
    // The picture is looked up among the bomb pictures by the won skin's catalogue id.
    EXPECT_EQ(unlocked->preview->spriteName(), "bomb_" + std::to_string(won.skinId));
}

TEST_F(LevelCompleteWindowTest, WithEveryBonusSkinWonTheBarIsHiddenAndTakesNoStep) {
    BonusSkins().SetAllCompleted(true);
    // Read after everything is marked as won, so the later comparison sees only what opening the
    // window does.
    const int progress = BonusSkins().CurrentSkinProgress();
    OpenWith(100, 4);
    EXPECT_FALSE(Window()->skinPreviewProgressbar->gameObject().activeSelf());
    EXPECT_EQ(BonusSkins().CurrentSkinProgress(), progress);
    EXPECT_FALSE(Window()->skinProgressCompleted());
    Tap(ContinuePath);
    Run(1.5);
    EXPECT_FALSE(windows->IsWindowOpened("PlaneUnlockedWindow"));
}

TEST_F(LevelCompleteWindowTest, ButtonsWakeOnlyOnceTheBarHasFilledAndTheyHaveComeIn) {
    const int before = Coins();
    windows->Open(LevelCompleteWindow::Name, {120, nullptr, 4});
    Run(1.5); // the bonus button is still growing
    LevelCompleteWindow* window = Window();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->continueButton->interactable());
    EXPECT_FALSE(window->bonusButton->interactable());
    Tap(ContinuePath, 0.05);
    EXPECT_EQ(Coins(), before);

    Run(1.0);
    EXPECT_TRUE(window->continueButton->interactable());
    EXPECT_TRUE(window->bonusButton->interactable());
    EXPECT_FLOAT_EQ(window->continueCanvasGroup->alpha(), 1);
    // This is the first step of five, taken by the opening itself.
    EXPECT_EQ(window->skinPreviewProgressbar->progressLabel->text(), "20%");
    Tap(ContinuePath);
    Run(1.5);
    EXPECT_EQ(Coins() - before, 120); // no callback to run: the window still pays and closes
    EXPECT_FALSE(windows->IsWindowOpened(LevelCompleteWindow::Name));
}

} // namespace
