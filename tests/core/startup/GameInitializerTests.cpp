#include "core/registry/ManagersHolder.h"
#include "core/startup/GameInitializer.h"
#include "platform/device/Device.h"
#include "platform/device/SleepTimeout.h"
#include "platform/engine/GameObject.h"
#include "platform/storage/Preferences.h"
#include "support/EngineFixture.h"
#include "support/TempDataFolder.h"

using namespace Platform;
using Core::GameInitializer;

namespace {

class GameInitializerTest : public Testing::EngineTest {
protected:
    Tests::TempDataFolder data;
    GameInitializer* initializer = nullptr;

    void Boot() {
        initializer = GameObject::Create("GameInitializer")->AddComponent<GameInitializer>();
        Frame();
    }
    std::vector<std::string> PhaseLines() const {
        std::vector<std::string> lines;
        for (const auto& line : log.Lines()) {
            if (line.text.rfind("Start-up phase", 0) == 0) {
                lines.push_back(line.text);
            }
        }
        return lines;
    }
};

TEST_F(GameInitializerTest, PhasesRunInTableOrderAndApplyTheDeviceSettings) {
    Device::SetTargetFrameRate(30);
    Device::SetMultiTouchEnabled(true);
    Boot();
    EXPECT_EQ(PhaseLines(), (std::vector<std::string>{"Start-up phase 1 (device settings) done",
                                                      "Start-up phase 13 (privacy gate) done"}));
    EXPECT_EQ(Device::sleepTimeout(), SleepTimeout::NeverSleep);
    EXPECT_EQ(Device::targetFrameRate(), 60);
    EXPECT_FALSE(Device::multiTouchEnabled());

    int previous = 0;
    for (const auto& phase : GameInitializer::Phases()) {
        EXPECT_GT(phase.number, previous);
        previous = phase.number;
    }
}

TEST_F(GameInitializerTest, WithoutConsentNothingLoads) {
    Boot();
    engine->RunFor(3);
    EXPECT_TRUE(log.Contains("\"PrivacyPolicyWindow\""));
    EXPECT_FALSE(log.Contains("Loading completed"));
    EXPECT_FALSE(Preferences::HasKey(GameInitializer::PrivacyPolicyKey));
}

TEST_F(GameInitializerTest, AnyStoredConsentSkipsTheWindowAndStoresOne) {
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
    engine->RunFor(0.9);
    EXPECT_FALSE(log.Contains("Loading completed"));
    Ref<GameInitializer> alive(initializer);
    ASSERT_TRUE(engine->RunUntil([&] { return log.Contains("Loading completed"); }, 0.2));
    EXPECT_FLOAT_EQ(initializer->loadingValue(), 100);
    engine->RunFrames(3);
    EXPECT_FALSE(alive); // went with the boot scene
    EXPECT_EQ(built, 1);
    EXPECT_EQ(engine->scenes().GetActiveScene().name, GameInitializer::FlightScene);
}

struct TestWatcher : Component, Core::ManagersSystem::IManager {};

class FactoryProbe : public GameInitializer {
public:
    static TestWatcher& Make() { return CreatePersistentManager<TestWatcher>(); }
};

TEST_F(GameInitializerTest, FactoryMakesAPersistentObjectNamedAfterTheType) {
    engine->scenes().Register("Other", [](SceneContent&) {});
    TestWatcher& watcher = FactoryProbe::Make();
    EXPECT_EQ(watcher.gameObject().name(), "TestWatcher");
    Ref<TestWatcher> handle(&watcher);
    engine->scenes().LoadScene("Other");
    Frame();
    EXPECT_TRUE(handle);
}

} // namespace
