#include "app/sim/Finger.h"
#include "app/sim/FoldBot.h"
#include "app/sim/SimRunner.h"
#include "content/BootScene.h"
#include "content/Scenes.h"
#include "core/registry/ManagersHolder.h"
#include "core/startup/GameInitializer.h"
#include "core/storage/DataSaveSystem.h"
#include "core/storage/DataSaver.h"
#include "core/ui/windows/WindowsManager.h"
#include "gameplay/folding/AllStepsView.h"
#include "gameplay/folding/CollectionManager.h"
#include "gameplay/folding/FoldManager.h"
#include "gameplay/folding/FoldPlanesPool.h"
#include "gameplay/skins/SkinType.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/input/EventSystem.h"
#include "platform/resources/Resources.h"
#include "platform/sdk/AdMediationStandIn.h"
#include "platform/sdk/SdkRegistry.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/Image.h"
#include "support/BootedGameReset.h"
#include "support/EngineFixture.h"
#include "support/FinishSaves.h"
#include "support/ScriptedTap.h"
#include "support/TempDataFolder.h"
#include "ui/folding/FoldGameController.h"

#include <memory>

using namespace Platform;
using Core::GameInitializer;
using Core::ManagersSystem::ManagersHolder;

namespace {

// The shipped game with its real folding scene, a folding bot, and a stand-in flight scene that counts
// its loads. Starts from a fresh data folder.
class FoldingSceneTest : public Testing::EngineTest {
protected:
    Tests::TempDataFolder data;
    App::Sim::Finger finger;
    App::Sim::FoldBot* bot = nullptr;
    int flightLoads = 0;

    void SetUp() override {
        ManagersHolder::ClearForTests();
        Sdk::SdkRegistry::Reset();
        Sdk::SdkRegistry::SetAdMediation(std::make_shared<Sdk::AdMediationStandIn>(
            Sdk::AdNetworkSettings::Parse("fill=1,latency=0.2,fail=0,length=1,init=0.2")));
        bot = &engine->AddSystem<App::Sim::FoldBot>(finger);
        EventSystem::Get();
        Content::RegisterScenes(engine->scenes());
        engine->scenes().Register(GameInitializer::FlightScene, [this](SceneContent&) { ++flightLoads; });
    }
    void TearDown() override {
        EngineTest::TearDown();
        Testing::ForgetBootedGame();
    }

    // Boots with consent given, up to the folding of the first plane.
    void BootToFolding() {
        Preferences::SetInt(GameInitializer::PrivacyPolicyKey, 1);
        engine->StartScene(Content::BootScene::Name);
        ASSERT_TRUE(engine->RunUntil([this] { return ActiveScene() == "MainScreen"; }, 5));
        Frame(); // the scene starts
    }
    std::string ActiveScene() const { return engine->scenes().GetActiveScene().name; }
    static FoldManager& Fold() { return ManagersHolder::GetManager<FoldManager>(); }
    static UI::Folding::FoldGameController* Controller() {
        GameObject* object = GameObject::Find("FoldGameController");
        return object != nullptr ? object->GetComponent<UI::Folding::FoldGameController>() : nullptr;
    }
    // The "FoldPlanes" map of the save file on disk, or null.
    std::shared_ptr<FoldManager::FoldPlanes> SavedFoldPlanes() const {
        Core::DataStorage::DataSaveSystem saved(data.File("data"));
        saved.Load();
        auto saver = saved.GetDataSaveContainer<Core::DataSaver>();
        return saver ? saver->GetData<std::shared_ptr<FoldManager::FoldPlanes>>("FoldPlanes", nullptr)
                     : nullptr;
    }
    void FinishWrites() { Testing::FinishSaves(*engine); }
    // Lets the bot fold the plane of the scene; true once the flight scene has loaded.
    bool FoldToFlight(double maxSeconds = 40) {
        return engine->RunUntil([this] { return flightLoads > 0; }, maxSeconds);
    }
};

TEST_F(FoldingSceneTest, AFreshDataFolderGoesThroughPrivacyAndTheFirstFoldingToFlight) {
    engine->StartScene(Content::BootScene::Name);
    engine->RunFor(1.5);
    auto& windows = ManagersHolder::GetManager<Core::UI::Windows::WindowsManager>();
    ASSERT_TRUE(windows.IsWindowOpened("PrivacyPolicyWindow"));
    EXPECT_EQ(ActiveScene(), Content::BootScene::Name);
    Testing::TapByPath(*engine, "PrivacyPolicyWindow/acceptButton", 0.2);
    ASSERT_TRUE(engine->RunUntil([this] { return ActiveScene() == "MainScreen"; }, 3));
    EXPECT_EQ(Fold().PlaneId(), 1);

    // Recorded as the player's before a single fold, then written by the autosave.
    EXPECT_EQ(bot->taps(), 0);
    auto stored =
        ManagersHolder::GetManager<Core::DataSaver>().GetData<std::shared_ptr<FoldManager::FoldPlanes>>(
            "FoldPlanes", nullptr);
    ASSERT_NE(stored, nullptr);
    EXPECT_TRUE((*stored)[1]);
    FinishWrites();
    ASSERT_NE(SavedFoldPlanes(), nullptr);
    EXPECT_TRUE((*SavedFoldPlanes())[1]);

    ASSERT_TRUE(FoldToFlight());
    EXPECT_EQ(flightLoads, 1);
    EXPECT_TRUE(log.Contains("Completeed = "));
    FinishWrites();
    auto saved = SavedFoldPlanes();
    ASSERT_NE(saved, nullptr);
    EXPECT_TRUE((*saved)[1]);
    EXPECT_FALSE((*saved)[2]);
}

TEST_F(FoldingSceneTest, TheSecondLaunchGoesStraightToFlight) {
    BootToFolding();
    FinishWrites();
    ASSERT_NE(SavedFoldPlanes(), nullptr);
    // The player quits before folding; the next launch boots again on the same data folder.
    engine.reset();
    ManagersHolder::ClearForTests();
    Resources::Clear();
    engine = std::make_unique<Engine>();
    engine->AddSystem<App::Sim::FoldBot>(finger);
    EventSystem::Get();
    Content::RegisterScenes(engine->scenes());
    engine->scenes().Register(GameInitializer::FlightScene, [this](SceneContent&) { ++flightLoads; });
    engine->StartScene(Content::BootScene::Name);
    ASSERT_TRUE(engine->RunUntil([this] { return flightLoads == 1; }, 5));
    EXPECT_EQ(log.Count(LogLevel::Info, "CurrentStep = "), 0u);
}

// Every shipped plane, folded by the bot through each choice it has at a branching step.
TEST_F(FoldingSceneTest, TheBotFoldsEveryPlaneToTheEnd) {
    BootToFolding();
    const auto& pool = FoldPlanesPool::Instance();
    for (const auto& plane : pool.foldPlanes) {
        for (int pick : {0, 1}) {
            SCOPED_TRACE(plane->name() + " choice " + std::to_string(pick));
            bot->SetChoice(pick);
            flightLoads = 0;
            log.Clear();
            Fold().CompleteFoldPlane(plane->PlaneId());
            Fold().SetPlaneId(plane->PlaneId());
            Fold().LoadFoldScene();
            Frame(); // loaded at the end of this frame
            Frame(); // started
            auto* controller = Controller();
            ASSERT_NE(controller, nullptr);
            ASSERT_NE(controller->foldPlane(), nullptr);
            EXPECT_EQ(controller->foldPlane()->PlaneId(), plane->PlaneId());
            // One marker per step on the way, all filled by the end.
            int markersDone = -1;
            const int stepsCount = controller->foldingController()->StepsCount();
            Gameplay::Folding::AllStepsView* markers = controller->allStepsView.Get();
            controller->foldingController()->OnAllStepsCompleted.Add([&markersDone, markers] {
                markersDone = 0;
                for (const auto& stage : markers->stages()) {
                    markersDone += stage->IsComplete() ? 1 : 0;
                }
            });
            ASSERT_TRUE(FoldToFlight()) << "stuck at step "
                                        << (Controller() && Controller()->foldingController() &&
                                                    Controller()->foldingController()->CurrentStep()
                                                ? Controller()->foldingController()->CurrentStep()->Id()
                                                : -1);
            EXPECT_EQ(log.Count(LogLevel::Info, "Completeed = "), 1u);
            EXPECT_EQ(markersDone, stepsCount);
            EXPECT_EQ(log.Count(LogLevel::Error), 0u);
            EXPECT_FALSE(Fold().IsAnimation());
        }
    }
}

// A step marker's done picture (a disc and its check) is hidden as a whole until its step is done, from
// the scene's first frame on, and shown as a whole once it is.
TEST_F(FoldingSceneTest, AStepMarkerShowsItsCheckOnlyOnceItsStepIsDone) {
    BootToFolding();
    GameObject* row = GameObject::Find("FoldingCanvas/allStepsView");
    ASSERT_NE(row, nullptr);
    auto* steps = row->GetComponent<Gameplay::Folding::AllStepsView>();
    ASSERT_NE(steps, nullptr);
    ASSERT_GE(steps->stages().size(), 2u);
    // Disc and check opacity of marker i.
    auto shown = [&](size_t i) {
        Transform& marker = steps->stages()[i]->transform();
        Transform* disc = marker.Find("completeView");
        Transform* check = marker.Find("completeView/Check");
        return std::pair{disc->gameObject().GetComponent<Image>()->opacity(),
                         check->gameObject().GetComponent<Image>()->opacity()};
    };
    for (size_t i = 0; i < steps->stages().size(); ++i) {
        EXPECT_EQ(shown(i), (std::pair{0.0f, 0.0f})) << "marker " << i << " on the first frame";
    }
    ASSERT_TRUE(engine->RunUntil([&] { return steps->stages()[0]->IsComplete(); }, 10));
    engine->RunFor(0.3);
    EXPECT_EQ(shown(0), (std::pair{1.0f, 1.0f}));
    for (size_t i = 1; i < steps->stages().size(); ++i) {
        if (!steps->stages()[i]->IsComplete()) {
            EXPECT_EQ(shown(i), (std::pair{0.0f, 0.0f})) << "marker " << i << ", not done";
        }
    }
}

// A restart in the middle of a fold rebuilds the plane from scratch, and the shared fold flag does not
// stay raised by the animation that was cut short.
TEST_F(FoldingSceneTest, ARestartDuringAFoldLeavesTheFlapsFoldable) {
    BootToFolding();
    ASSERT_TRUE(engine->RunUntil([] { return Fold().IsAnimation(); }, 3));
    Controller()->Restart();
    Frame(); // reloaded at the end of this frame
    EXPECT_FALSE(Fold().IsAnimation());
    Frame();
    auto* controller = Controller();
    ASSERT_NE(controller, nullptr);
    ASSERT_NE(controller->foldingController(), nullptr);
    EXPECT_EQ(controller->foldingController()->CurrentStep()->Id(), 1);
    ASSERT_TRUE(FoldToFlight());
}

TEST_F(FoldingSceneTest, APlaneIdWithoutATemplateFoldsThePlaneOne) {
    BootToFolding();
    Fold().CompleteFoldPlane(9); // a plane that the pool lacks
    Fold().SetPlaneId(9);
    ASSERT_EQ(Fold().PlaneId(), 9);
    Fold().LoadFoldScene();
    Frame();
    Frame();
    EXPECT_EQ(log.Count(LogLevel::Warning, "has no plane 9; folding plane 1 instead"), 1u);
    ASSERT_NE(Controller()->foldPlane(), nullptr);
    EXPECT_EQ(Controller()->foldPlane()->PlaneId(), 1);
}

// The start hint goes at the first press; after the win the buttons are locked and the flight scene
// opens 1.75 s later.
TEST_F(FoldingSceneTest, TheWinLocksTheButtonsAndLoadsTheFlightSceneAfterTheFade) {
    BootToFolding();
    auto* controller = Controller();
    ASSERT_NE(controller, nullptr);
    EXPECT_FALSE(controller->isFirstTap());
    double winAt = -1;
    controller->foldingController()->OnAllStepsCompleted.Add([&] { winAt = Time::time(); });
    ASSERT_TRUE(engine->RunUntil([&] { return winAt >= 0; }, 40));
    EXPECT_TRUE(controller->isFirstTap());
    EXPECT_FALSE(controller->restartButton->interactable());
    EXPECT_FALSE(controller->settingsButton->interactable());
    // The settings button is the one of every scene: given back unlocked when the folding scene goes.
    Ref<Button> settings = controller->settingsButton;
    EXPECT_EQ(&settings->gameObject(), GameObject::Find("WindowsCanvas/settingsButton"));
    EXPECT_EQ(flightLoads, 0);
    ASSERT_TRUE(FoldToFlight(3));
    EXPECT_NEAR(Time::time() - winAt, 1.75, 0.05);
    Frame();
    ASSERT_TRUE(settings);
    EXPECT_TRUE(settings->interactable());
}

// A folding skin bought in the shop: the plane unlocked window's collection sends the player to fold it,
// then on to flight.
TEST_F(FoldingSceneTest, ACollectedFoldingSkinIsFoldedThenTheFlightSceneOpens) {
    BootToFolding();
    ASSERT_TRUE(FoldToFlight());
    flightLoads = 0;
    auto& windows = ManagersHolder::GetManager<Core::UI::Windows::WindowsManager>();
    windows.Open("PlaneUnlockedWindow",
                 {Gameplay::Skins::SkinType::Plane, 2, 2, std::function<void()>([] {
                      ManagersHolder::GetManager<Gameplay::CollectionManager>().FoldPlane(2);
                  }),
                  true});
    engine->RunFor(0.5);
    Testing::TapByPath(*engine, "PlaneUnlockedWindow/freeView/collectButton", 0.2);
    ASSERT_EQ(ActiveScene(), "MainScreen");
    EXPECT_EQ(Controller()->foldPlane()->PlaneId(), 2);
    ASSERT_TRUE(FoldToFlight());
    EXPECT_TRUE(Fold().IsPlaneCompleted(2));
}

} // namespace

namespace {

// `tolvane sim` on a fresh phone: the runner's players fold the first plane on the way to the first
// level, and the level is played to its end.
TEST(SimRunnerFoldingTest, AFreshRunFoldsTheFirstPlaneThenFlies) {
    Tests::TempDataFolder data;
    LogCapture log;
    App::Sim::SimOptions options;
    options.levels = 1;
    std::FILE* out = std::tmpfile();
    App::Sim::SimRunner runner(options, out);
    EXPECT_EQ(runner.Run(), 0);
    std::fclose(out);
    EXPECT_EQ(log.Count(LogLevel::Info, "Completeed = "), 1u);
    ASSERT_EQ(runner.results().size(), 1u);
    EXPECT_EQ(runner.summary().completed, 1);
    Core::ManagersSystem::ManagersHolder::ClearForTests();
    Resources::Clear();
}

} // namespace
