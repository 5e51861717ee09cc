#include "core/config/ConfigManager.h"
#include "core/registry/ManagersHolder.h"
#include "core/startup/GameInitializer.h"
#include "core/ui/windows/WindowsManager.h"
#include "platform/device/Device.h"
#include "platform/device/SleepTimeout.h"
#include "platform/engine/GameObject.h"
#include "platform/resources/Resources.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/RectTransform.h"
#include "support/BootedGameReset.h"
#include "support/EngineFixture.h"
#include "support/TempDataFolder.h"

using namespace Platform;
using Core::GameInitializer;

namespace {

// Stands in for the managers of the libraries above core, which the game's boot scene provides.
struct StandInManager : Core::ManagersSystem::IManager {
    // Evaluated when the phase 10 factory constructs the object, so it freezes whether the
    // configuration was registered at that moment; a later registration does not change it.
    bool configRegistered = Core::ManagersSystem::ManagersHolder::Contains<Core::Configs::ConfigManager>();
};

struct NotificationsStandIn : Core::ManagersSystem::IManager {};
struct SpeedStandIn : Core::ManagersSystem::IManager {};
// Does not implement IFoldCollection, which also makes it the wrong product for phase 9 in the
// test that needs one.
struct FoldStandIn : Core::ManagersSystem::IManager {};
// The plane collection: answers whether the first plane is the player's.
struct CollectionStandIn : Core::ManagersSystem::IManager, Core::IFoldCollection {
    // Static because the object is made inside the sequence: tests choose the answer before it
    // exists and read the count without a handle to it. Both values outlive a test, so SetUp
    // resets them.
    static inline bool firstPlaneFolded = true;
    static inline int asked = 0;
    bool FirstPlaneFolded() override {
        ++asked;
        return firstPlaneFolded;
    }
};

class GameInitializerTest : public Testing::EngineTest {
protected:
    Tests::TempDataFolder data;
    // Set by Boot and owned by the engine. It dangles once the flight scene has replaced the boot
    // scene, so a test that goes that far checks a Ref instead.
    GameInitializer* initializer = nullptr;
    // What the boot scene's phase-11 action saw.
    int bonusSkinsInitialized = 0;
    bool bonusSkinsSawSkins = false;

    void SetUp() override {
        Core::ManagersSystem::ManagersHolder::ClearForTests();
        // These are static calls that need no initializer instance, so everything is in place
        // before the component is created.
        GameInitializer::SetManagerFactory(6, [] { return std::make_shared<NotificationsStandIn>(); });
        GameInitializer::SetManagerFactory(7, [] { return std::make_shared<FoldStandIn>(); });
        GameInitializer::SetManagerFactory(9, [] { return std::make_shared<CollectionStandIn>(); });
        CollectionStandIn::firstPlaneFolded = true;
        CollectionStandIn::asked = 0;
        GameInitializer::SetManagerFactory(10, [] { return std::make_shared<StandInManager>(); });
        GameInitializer::SetManagerFactory(12, [] { return std::make_shared<SpeedStandIn>(); });
        // The lambda captures the fixture, so it may only run while the test object is alive.
        GameInitializer::SetPhaseAction(11, [this] {
            bonusSkinsSawSkins = Core::ManagersSystem::ManagersHolder::Contains<StandInManager>();
            ++bonusSkinsInitialized;
        });
    }
    void TearDown() override {
        EngineTest::TearDown();
        Testing::ForgetBootedGame();
    }

    // Runs the sequence up to its last phase (the configuration takes a few frames to load).
    void Boot() {
        initializer = GameObject::Create("GameInitializer")->AddComponent<GameInitializer>();
        // The result is ignored on purpose of reuse: a sequence that stops early never logs phase
        // 13, and Boot then simply returns after the limit of 1 second.
        engine->RunUntil([&] { return log.Contains("Start-up phase 13 "); }, 1);
    }
    std::vector<std::string> PhaseLines() const {
        std::vector<std::string> lines;
        for (const auto& line : log.Lines()) {
            // With start position 0, rfind can only match at the beginning, so this is a prefix
            // test. An error that mentions a phase further into its text is not collected.
            if (line.text.rfind("Start-up phase", 0) == 0) {
                lines.push_back(line.text);
            }
        }
        return lines;
    }
};

TEST_F(GameInitializerTest, PhasesRunInTableOrderAndApplyTheDeviceSettings) {
    // Both settings start opposite to the expected result (30 against 60, on against off), so the
    // checks below cannot pass on values that were already there.
    Device::SetTargetFrameRate(30);
    Device::SetMultiTouchEnabled(true);
    Boot();
    std::vector<std::string> expected;
    for (const auto& phase : GameInitializer::Phases()) {
        expected.push_back(fmt::format("Start-up phase {} ({}) done", phase.number, phase.name));
    }
    // Comparing whole vectors catches a missing, repeated or extra phase line as well as a wrong
    // order.
    EXPECT_EQ(PhaseLines(), expected);
    EXPECT_EQ(Device::sleepTimeout(), SleepTimeout::NeverSleep);
    EXPECT_EQ(Device::targetFrameRate(), 60);
    EXPECT_FALSE(Device::multiTouchEnabled());

    int previous = 0;
    for (const auto& phase : GameInitializer::Phases()) {
        // Numbers must rise strictly from above 0, which rules out duplicates; gaps would be
        // accepted.
        EXPECT_GT(phase.number, previous);
        previous = phase.number;
    }
}

TEST_F(GameInitializerTest, WithoutConsentNothingLoads) {
    Boot();
    // Three seconds is well past the default loading duration of 1, so a missing completion line
    // cannot mean that the bar is still running. No WindowsManager exists here, so the request for
    // the window shows only as its quoted name in the log.
    engine->RunFor(3);
    EXPECT_TRUE(log.Contains("\"PrivacyPolicyWindow\""));
    EXPECT_FALSE(log.Contains("Loading completed"));
    EXPECT_FALSE(Preferences::HasKey(GameInitializer::PrivacyPolicyKey));
}

TEST_F(GameInitializerTest, AnyStoredConsentSkipsTheWindowAndStoresOne) {
    // The value 7 shows that the presence of the key counts as consent, not its value; the
    // start-up then overwrites it with 1.
    Preferences::SetInt(GameInitializer::PrivacyPolicyKey, 7);
    Boot();
    EXPECT_FALSE(log.Contains("\"PrivacyPolicyWindow\""));
    EXPECT_EQ(Preferences::GetInt(GameInitializer::PrivacyPolicyKey), 1);
    Preferences::Reload(); // saved at once, not only at quit
    EXPECT_EQ(Preferences::GetInt(GameInitializer::PrivacyPolicyKey), 1);
}

TEST_F(GameInitializerTest, LoadingBarRunsItsDurationThenLoadsTheFlightScene) {
    int built = 0;
    engine->scenes().Register(GameInitializer::FlightScene, [&](SceneContent&) { ++built; });
    Preferences::SetInt(GameInitializer::PrivacyPolicyKey, 1);
    Boot();
    initializer->loadingDuration = 1; // the default, spelled out
    EXPECT_FLOAT_EQ(initializer->loadingValue(), 0);
    EXPECT_FLOAT_EQ(initializer->loadingMaximum(), 100);
    // 0.9 of the 1 second duration leaves the bar unfinished; the further 0.2 allowed below
    // reaches 1.1 and must include the end.
    engine->RunFor(0.9);
    EXPECT_FALSE(log.Contains("Loading completed"));
    // Taken while the object still exists, so that it turns false on destruction, where the raw
    // pointer could not tell.
    Ref<GameInitializer> alive(initializer);
    ASSERT_TRUE(engine->RunUntil([&] { return log.Contains("Loading completed"); }, 0.2));
    // Read before the next frames run, because the scene change destroys the initializer.
    EXPECT_FLOAT_EQ(initializer->loadingValue(), 100);
    engine->RunFrames(3);
    EXPECT_FALSE(alive); // went with the boot scene
    EXPECT_EQ(built, 1);
    EXPECT_EQ(engine->scenes().GetActiveScene().name, GameInitializer::FlightScene);
    EXPECT_EQ(CollectionStandIn::asked, 1);
}

// The collection has sent the player to fold the first plane itself: the start-up loads nothing more.
TEST_F(GameInitializerTest, WithTheFirstPlaneNotFoldedTheFlightSceneIsNotLoaded) {
    int built = 0;
    engine->scenes().Register(GameInitializer::FlightScene, [&](SceneContent&) { ++built; });
    // The bar still runs to its end and logs completion; this answer only holds back the scene
    // load that would follow.
    CollectionStandIn::firstPlaneFolded = false;
    Preferences::SetInt(GameInitializer::PrivacyPolicyKey, 1);
    Boot();
    ASSERT_TRUE(engine->RunUntil([&] { return log.Contains("Loading completed"); }, 1.2));
    // The same three frames are enough for the scene to be built in the test above, so a count of
    // 0 here means that no load was requested.
    engine->RunFrames(3);
    EXPECT_EQ(CollectionStandIn::asked, 1);
    EXPECT_EQ(built, 0);
}

TEST_F(GameInitializerTest, ThePhaseNineFactoryMustMakeAPlaneCollection) {
    GameInitializer::SetManagerFactory(9, [] { return std::make_shared<FoldStandIn>(); });
    Boot();
    EXPECT_TRUE(log.Contains("Start-up phase 8 "));
    EXPECT_EQ(log.Count(LogLevel::Error, "made no plane collection"), 1u);
    // The opening bracket belongs to the "done" line, as in "phase 9 (collection) done", so the
    // pattern asks whether the phase completed, not whether it was mentioned.
    EXPECT_FALSE(log.Contains("Start-up phase 9 ("));
    EXPECT_FALSE(log.Contains("Start-up phase 10 "));
}

TEST_F(GameInitializerTest, TheConfigurationIsRegisteredOnlyOnceLoadedAndBeforeTheSkins) {
    // Boot is not used because it would run past the moment to be observed, when the load has
    // begun but phase 8 is not done.
    initializer = GameObject::Create("GameInitializer")->AddComponent<GameInitializer>();
    Frame();
    EXPECT_FALSE(Core::ManagersSystem::ManagersHolder::Contains<Core::Configs::ConfigManager>());
    EXPECT_FALSE(log.Contains("Start-up phase 8 "));
    ASSERT_TRUE(engine->RunUntil([&] { return log.Contains("Start-up phase 8 "); }, 1));
    auto& configs = Core::ManagersSystem::ManagersHolder::GetManager<Core::Configs::ConfigManager>();
    EXPECT_EQ(configs.defaultConfigPath(), "Configs/DefaultConfig");
    EXPECT_TRUE(configs.IsLoaded());
    EXPECT_FALSE(configs.GetConfig("Skins").empty());

    ASSERT_TRUE(engine->RunUntil([&] { return log.Contains("Start-up phase 10 "); }, 1));
    EXPECT_TRUE(Core::ManagersSystem::ManagersHolder::GetManager<StandInManager>().configRegistered);
    // The fold state comes before the configuration, the collection after it.
    auto lines = PhaseLines();
    // Indexes are zero-based and the phases before these have no gaps, so phase 7 is at index 6.
    EXPECT_EQ(lines[6], "Start-up phase 7 (fold manager) done");
    EXPECT_EQ(lines[7], "Start-up phase 8 (configuration) done");
    EXPECT_EQ(lines[8], "Start-up phase 9 (collection) done");
}

TEST_F(GameInitializerTest, APhaseWithoutItsManagerFactoryStopsTheSequence) {
    GameInitializer::SetManagerFactory(10, nullptr);
    // Consent is stored so that the stopped sequence is the only reason left for loading not to
    // complete.
    Preferences::SetInt(GameInitializer::PrivacyPolicyKey, 1);
    Boot();
    EXPECT_TRUE(log.Contains("Start-up phase 8 "));
    // The error text also begins with "Start-up phase 10 ", so the bracket is needed to match only
    // the completion line.
    EXPECT_FALSE(log.Contains("Start-up phase 10 ("));
    EXPECT_FALSE(log.Contains("Start-up phase 13 "));
    EXPECT_EQ(log.Count(LogLevel::Error, "Start-up phase 10 has no factory"), 1u);
    EXPECT_FALSE(log.Contains("Loading completed"));
}

TEST_F(GameInitializerTest, PhaseElevenRunsTheScenesActionOnceAfterTheSkinsAndWithoutOneStops) {
    Boot();
    EXPECT_EQ(bonusSkinsInitialized, 1);
    EXPECT_TRUE(bonusSkinsSawSkins);

    // A second boot in one test needs the old engine gone, then an empty registry, before the new
    // engine is made.
    engine.reset();
    Core::ManagersSystem::ManagersHolder::ClearForTests();
    engine = std::make_unique<Engine>();
    // Without this the phase 13 line of the first boot would satisfy the wait in Boot at once.
    log.Clear();
    GameInitializer::SetPhaseAction(11, nullptr);
    Boot();
    EXPECT_TRUE(log.Contains("Start-up phase 10 "));
    EXPECT_EQ(log.Count(LogLevel::Error, "Start-up phase 11 has no action"), 1u);
    EXPECT_FALSE(log.Contains("Start-up phase 12 "));
    // Still the count from the first boot: the second had no action to run.
    EXPECT_EQ(bonusSkinsInitialized, 1);
}

struct TestWatcher : Component, Core::ManagersSystem::IManager {};

class FactoryProbe : public GameInitializer {
public:
    // Reaches CreatePersistentManager by inheritance, so the test can use it without running any
    // phase.
    static TestWatcher& Make() { return CreatePersistentManager<TestWatcher>(); }
};

TEST_F(GameInitializerTest, FactoryMakesAPersistentObjectNamedAfterTheType) {
    engine->scenes().Register("Other", [](SceneContent&) {});
    TestWatcher& watcher = FactoryProbe::Make();
    // The type sits in an unnamed namespace, yet the object gets the bare type name without a
    // qualifier.
    EXPECT_EQ(watcher.gameObject().name(), "TestWatcher");
    Ref<TestWatcher> handle(&watcher);
    // Replacing the scene is the actual check of persistence, since an ordinary object of the old
    // scene would go with it.
    engine->scenes().LoadScene("Other");
    Frame();
    EXPECT_TRUE(handle);
}

} // namespace

namespace {

// The privacy window as the start-up sees it: opened with one callback that continues loading.
class ConsentStandIn : public Core::UI::Windows::Window {
public:
    // Static because the window is instantiated from a template, which leaves the test no pointer
    // to the instance.
    static inline std::function<void()> accept;
    void Open(Core::UI::Windows::IWindowsManager& manager,
              const Core::UI::Windows::WindowArgs& args) override {
        Window::Open(manager, args);
        // The callback must be argument 0 and is fetched as exactly this function type.
        accept = args.Get<std::function<void()>>(0);
    }
};

TEST_F(GameInitializerTest, MissingConsentOpensThePrivacyWindowAndItsCallbackLoads) {
    // The window is found by resource path, made of the default load path and the window's name,
    // so both parts must match what the start-up asks for.
    Resources::Register(
        std::string(Core::UI::Windows::WindowsManager::DefaultLoadPath) + "/PrivacyPolicyWindow", [] {
            return std::make_unique<Template>("PrivacyPolicyWindow", [](GameObject& root) {
                root.AddComponent<ConsentStandIn>()->windowName = "PrivacyPolicyWindow";
            });
        });
    auto* windows = GameObject::Create("Windows")->AddComponent<Core::UI::Windows::WindowsManager>();
    // Cleared so that a callback left from an earlier run cannot pass the check below.
    ConsentStandIn::accept = nullptr;
    Boot();
    engine->RunFor(0.2);
    ASSERT_TRUE(windows->IsWindowOpened("PrivacyPolicyWindow"));
    EXPECT_FALSE(log.Contains("Loading completed"));
    ASSERT_TRUE(bool(ConsentStandIn::accept));
    ConsentStandIn::accept();
    // No frame has run since the callback, so the consent is stored inside the call itself, before
    // the bar starts.
    EXPECT_EQ(Preferences::GetInt(GameInitializer::PrivacyPolicyKey), 1);
    engine->RunFor(1.2);
    EXPECT_TRUE(log.Contains("Loading completed"));
}

} // namespace

namespace {

// The boot scene's loading label: one dot, watched half way up its first hop.
class LoadingLabelTest : public GameInitializerTest {
protected:
    float DotHeightAfterStartUp() {
        auto* label = GameObject::CreateWith(std::make_unique<RectTransform>(), "loadingLabel", nullptr);
        auto* dot = GameObject::CreateWith(std::make_unique<RectTransform>(), "Dot", &label->transform());
        auto* dots = label->AddComponent<Core::UI::WritingAnimation>();
        dots->dots.emplace_back(static_cast<RectTransform*>(&dot->transform()));
        initializer = GameObject::Create("GameInitializer")->AddComponent<GameInitializer>();
        // Assigned after AddComponent but before the first frame, so the label is in place when
        // phase 13 ends and loading starts.
        initializer->loadingLabelAnimation = dots;
        engine->RunUntil([&] { return log.Contains("Start-up phase 13 "); }, 1);
        // Long enough for a moving dot to leave its resting height of 0, which the two tests below
        // tell apart.
        engine->RunFor(0.1);
        return static_cast<RectTransform&>(dot->transform()).anchoredPosition().y;
    }
};

TEST_F(LoadingLabelTest, LoadingStartsTheLabelDots) {
    Preferences::SetInt(GameInitializer::PrivacyPolicyKey, 1);
    EXPECT_GT(DotHeightAfterStartUp(), 1);
}

TEST_F(LoadingLabelTest, WaitingForConsentLeavesTheDotsStill) {
    EXPECT_EQ(DotHeightAfterStartUp(), 0);
}

} // namespace
