/*
 * Plays levels in the fixture's scene and checks the controller's rules for rewards, level
 * numbers, failing, finishing and saving. Stored progress is set before StartScene, because the
 * controller picks its level while the scene starts. The tests then drive the game with direct
 * calls, events and simulated time, and read the outcome from recorded windows, analytics and log
 * lines. Progress is a zero-based index, while windows and analytics carry the level number,
 * normally one higher.
 */
#include "tests/ui/flight/FlightFixture.h"

#include "platform/engine/GameObject.h"
#include "platform/net/String.h"

#include <climits>

using namespace Platform;
using namespace Gameplay::Fly;

namespace {

using LevelControllerTest = Testing::FlightTest;

TEST(LevelReward, OnePerCentOfTheBasePerLivePlaneOnTopOfTheBaseTruncated) {
    // The extra is cut to a whole number: 20 with 37 planes is 20 + 7.4, giving 27, and 150 with
    // 33 is 150 + 49.5, giving 199. A zero base earns nothing even with 40 planes.
    const struct {
        int base, planes, reward;
    } cases[] = {{20, 37, 27}, {20, 1, 20}, {20, 0, 20}, {20, 50, 30}, {150, 33, 199}, {0, 40, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(LevelController::RewardFor(c.base, c.planes), c.reward) << c.base << " x " << c.planes;
    }
}

TEST_F(LevelControllerTest, ProgressPastTheListLoopsTheLevelsWhileTheNumberCountsOn) {
    SetProgress(12);
    StartScene();
    // With ten levels in the list, index 12 builds path 12 mod 10 = 2, but the index itself is not
    // wrapped and the level number is 13.
    EXPECT_EQ(level->levelIndex(), 12);
    EXPECT_EQ(level->LevelId(), 13);
    EXPECT_NE(GameObject::Find("Path2"), nullptr);
    EXPECT_EQ(GameObject::Find("Path3"), nullptr);
    EXPECT_FALSE(countView->gameObject().activeSelf());
    EXPECT_TRUE(movement->stopped());

    level->StartGame();
    level->StartGame(); // a second tap changes nothing
    EXPECT_FALSE(movement->stopped());
    EXPECT_TRUE(speedFx->isPlaying());
    EXPECT_EQ(analytics->Names(), std::vector<std::string>{"level_started 13"});
}

TEST_F(LevelControllerTest, WithoutALevelToPlayTheSceneStaysEmpty) {
    // The count has to be cleared before the scene is built. The controller then logs one error
    // and still holds the base reward of 20.
    levelCount = 0;
    StartScene();
    EXPECT_EQ(log.Count(LogLevel::Error, "Level NOT FOUND"), 1u);
    EXPECT_EQ(level->currentReward(), 20);
}

TEST_F(LevelControllerTest, AProgressBelowZeroOrOfAnotherTypeFliesTheFirstLevel) {
    levelCount = 3;
    SetProgress(-4); // a damaged save
    StartScene();
    EXPECT_FALSE(log.Contains("Level NOT FOUND"));
    EXPECT_NE(GameObject::Find("Path0"), nullptr);
    EXPECT_EQ(level->LevelId(), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning,
                        "\"Level\" holds the integer -4, below zero; the game uses level index 0"),
              1u);

    // The same key now holds a text. It is not parsed: the reload falls back to index 0, not 7,
    // and logs what it found.
    saver->PutData("Level", std::make_shared<Net::String>("7"));
    engine->scenes().LoadScene(SceneName);
    Frame();
    EXPECT_EQ(level->levelIndex(), 0);
    EXPECT_EQ(log.Count(LogLevel::Warning, "\"Level\" holds the text \"7\""), 1u);
}

TEST_F(LevelControllerTest, TheLastLevelNumberDoesNotOverflow) {
    SetProgress(INT_MAX);
    StartScene();
    // The index plus one would not fit in an int here, so the number stays at INT_MAX, and
    // completing the level stores INT_MAX again.
    EXPECT_EQ(level->LevelId(), INT_MAX);
    level->OnLevelCompleted();
    EXPECT_EQ(saver->GetData<int32_t>("Level", 0), INT_MAX);
}

TEST_F(LevelControllerTest, LosingTheLastPlaneFailsOnceWithTheLevelAndScene) {
    SetProgress(4);
    StartScene();
    level->StartGame();
    GrowTo(3);
    // Three planes less two leave one, so no window may open yet; the next kill empties the group.
    group->bonusManager().ApplyBonus(BonusType::Subtract, 2);
    EXPECT_TRUE(windows.empty());
    KillPlane();
    engine->RunFor(0.5);
    EXPECT_TRUE(movement->stopped());
    EXPECT_FALSE(speedFx->isPlaying());
    EXPECT_FALSE(levelView->activeSelf());
    EXPECT_FALSE(countView->gameObject().activeSelf());
    ASSERT_EQ(WindowNames(), std::vector<std::string>{"LevelFailWindow"});
    EXPECT_EQ(windows[0].args.Get<int>(0), 5);
    EXPECT_EQ(windows[0].args.Get<std::string>(1), SceneName);

    // More changes of the group, or a finish reached by a falling plane, open nothing more.
    group->RemovePlanes(1);
    finish->FinishedEvent.Invoke();
    engine->RunFor(7);
    EXPECT_EQ(WindowNames(), std::vector<std::string>{"LevelFailWindow"});
    EXPECT_EQ(analytics->Names(), (std::vector<std::string>{"level_started 5", "level_failed 5"}));
    // Failing leaves the stored index alone, so the same level comes up again.
    EXPECT_EQ(Progress(), 4);
}

TEST_F(LevelControllerTest, TheFinishPaysForThePlanesThenAndOpensTheWindowOnce6Point6SecondsLater) {
    StartScene();
    level->StartGame();
    engine->RunFor(1.5); // the camera reaches the game view and follows
    GrowTo(37);
    engine->RunFor(0.1);
    double finishedAt = Now();
    finish->FinishedEvent.Invoke();
    EXPECT_EQ(analytics->Names(), (std::vector<std::string>{"level_started 1", "level_completed 1"}));
    EXPECT_FALSE(swipe->gameObject().activeSelf());
    EXPECT_FALSE(movement->sideMoving());
    EXPECT_FALSE(movement->stopped());
    EXPECT_TRUE(group->bonusManager().disabled());

    // Planes lost after the finish neither fail the level nor lower the reward.
    for (int i = 0; i < 37; ++i) {
        KillPlane();
    }
    EXPECT_EQ(group->PlanesCount(), 0);
    // Times from the finish: at 2.1 s the camera is detached while the movement still runs, at 2.7
    // s the movement has stopped, at 6.55 s no window is open yet, and by 6.85 s it is.
    engine->RunFor(2.1);
    EXPECT_FALSE(follower->enabled());
    EXPECT_EQ(cameraController->transform().parent(), nullptr);
    EXPECT_FALSE(movement->stopped());
    engine->RunFor(0.6);
    EXPECT_TRUE(movement->stopped());
    engine->RunFor(3.85);
    EXPECT_TRUE(windows.empty());
    engine->RunFor(0.3); // the window's template loads over a few frames
    ASSERT_EQ(WindowNames(), std::vector<std::string>{"LevelCompleteWindow"});
    EXPECT_NEAR(windows[0].at - finishedAt, LevelController::FinishSequenceDuration, 0.1);
    // The reward was fixed when the finish was reached: 20 + 20 x 37 / 100 = 27, although no plane
    // is left by now.
    EXPECT_EQ(windows[0].args.Get<int>(0), 27);
    EXPECT_TRUE(bool(windows[0].args.Get<std::function<void()>>(1)));
    EXPECT_EQ(windows[0].args.Get<int>(2), 1);
    EXPECT_FALSE(levelView->activeSelf());
    EXPECT_NEAR(cameraController->transform().position().z, 5, 1e-3f);
    EXPECT_EQ(analytics->Names().size(), 2u);
}

TEST_F(LevelControllerTest, OnePlaneAtTheFinishEarnsTheBase) {
    SetProgress(2);
    StartScene();
    level->StartGame();
    finish->FinishedEvent.Invoke();
    engine->RunFor(7);
    ASSERT_EQ(WindowNames(), std::vector<std::string>{"LevelCompleteWindow"});
    EXPECT_EQ(windows[0].args.Get<int>(0), 20);
    EXPECT_EQ(windows[0].args.Get<int>(2), 3);
}

TEST_F(LevelControllerTest, CompletingStoresTheNextLevelAndSavesBeforeTheReloadReadsIt) {
    SetProgress(9);
    StartScene();
    level->StartGame();
    finish->FinishedEvent.Invoke();
    engine->RunFor(7);
    ASSERT_EQ(windows.size(), 1u);
    auto done = windows[0].args.Get<std::function<void()>>(1);
    done();
    done(); // a second press in the same frame does not skip a level
    EXPECT_EQ(Progress(), 10);
    EXPECT_TRUE(watcher->saveRequired());
    // The reload happens within this frame, and its build must already read 10, so the recorded
    // list is 9 and then 10.
    Frame();
    EXPECT_EQ(progressSeenByBuilds, (std::vector<int>{9, 10}));
    // The save file is written on the worker, so the test waits for it before looking for the
    // file.
    engine->worker().WaitIdle();
    EXPECT_TRUE(std::filesystem::exists(data.File("data")));
    EXPECT_EQ(level->LevelId(), 11);
    EXPECT_NE(GameObject::Find("Path0"), nullptr); // ten levels: the eleventh is the first again
}

} // namespace
