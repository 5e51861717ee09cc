/*
 * Runs the whole game twice in one process to check that a reset survives a restart. Launch stands
 * for starting the program: it replaces the engine, drops the managers and rereads the
 * preferences, so state can pass from one run to the next only through what was saved. The first
 * run skips the consent window, changes coins and saved data, and then clears everything through
 * the debug options; the second must ask for consent again and find no coins and no level.
 */
#include "content/BootScene.h"
#include "content/DebugContent.h"
#include "content/Scenes.h"
#include "core/registry/ManagersHolder.h"
#include "core/startup/GameInitializer.h"
#include "core/storage/DataSaveWatcher.h"
#include "core/storage/DataSaver.h"
#include "core/ui/windows/WindowsManager.h"
#include "core/wallet/PlayerWallet.h"
#include "platform/device/Device.h"
#include "platform/engine/GameObject.h"
#include "platform/net/Boxed.h"
#include "platform/resources/Resources.h"
#include "platform/sdk/SdkRegistry.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/Text.h"
#include "support/BootedGameReset.h"
#include "support/EngineFixture.h"
#include "support/ScriptedTap.h"
#include "support/TempDataFolder.h"
#include "ui/views/CurrencyView.h"

using namespace Platform;
using Core::GameInitializer;
using Core::ManagersSystem::ManagersHolder;
using Core::UI::Windows::WindowsManager;

namespace {

// The shipped game in a development build: a returning player sets coins with the cheat, resets the
// game, and starts it again.
class ResetGameTest : public Testing::EngineTest {
protected:
    Tests::TempDataFolder data;
    // Read while the fixture is constructed, before SetUp switches the flag on, so TearDown can
    // put the real value back.
    bool wasDevelopmentBuild = Device::IsDevelopmentBuild();
    int firstScenes = 0;

    void SetUp() override {
        Device::SetDevelopmentBuild(true);
        ManagersHolder::ClearForTests();
    }
    void TearDown() override {
        EngineTest::TearDown();
        Testing::ForgetBootedGame();
        Device::SetDevelopmentBuild(wasDevelopmentBuild);
    }
    // Starts the game on a new engine, as a fresh process would, and runs until the first scene or the
    // consent window.
    void Launch() {
        engine.reset(); // the old process ends before the new one starts
        engine = std::make_unique<Engine>();
        ManagersHolder::ClearForTests();
        // Forgets values held in memory, so a setting that was never saved is not seen by the new
        // run.
        Preferences::Reload();
        firstScenes = 0;
        Content::RegisterScenes(engine->scenes());
        for (const char* scene : {GameInitializer::FlightScene, "MainScreen"}) {
            // Registered after the shipped scenes under their names, so that reaching either one
            // only raises the counter.
            engine->scenes().Register(scene, [this](SceneContent&) { ++firstScenes; });
        }
        engine->StartScene(Content::BootScene::Name);
        engine->RunUntil([&] { return firstScenes > 0 || ConsentAsked(); }, 5);
    }
    bool ConsentAsked() {
        // Launch polls this from the first frames, when the window manager may not have been
        // created yet.
        return ManagersHolder::Contains<WindowsManager>() &&
               ManagersHolder::GetManager<WindowsManager>().IsWindowOpened(GameInitializer::PrivacyWindow);
    }
    Net::BigInteger Money() {
        return ManagersHolder::GetManager<PlayerWallet>().GetCurrency(CurrencyType::Money);
    }
};

TEST_F(ResetGameTest, TheCheatsSetCoinsAndAResetStartsTheGameAfresh) {
    // With consent already stored, the first launch reaches a scene without stopping at the
    // window.
    Preferences::SetInt(GameInitializer::PrivacyPolicyKey, 1);
    ASSERT_TRUE(Preferences::Save());
    Launch();
    ASSERT_EQ(firstScenes, 1);
    auto options = Content::DebugContent::Options();
    ASSERT_NE(options, nullptr);

    auto* counter = GameObject::Create("Coins");
    auto* label = counter->AddComponent<Text>();
    counter->AddComponent<UI::CurrencyView>()->label = label;
    options->Set("Amount", std::string("1000"));
    options->Invoke("SetCurrency");
    EXPECT_EQ(Money(), Net::BigInteger(1000));
    engine->RunFor(0.5);
    EXPECT_EQ(label->text(), "1000") << "the counter counts to the new balance";
    // A value other than the default, forced out to storage, so that the 0 read at the end shows
    // it was removed.
    ManagersHolder::GetManager<Core::DataSaver>().PutData("Level", Net::Box(7));
    ManagersHolder::GetManager<Core::DataStorage::DataSaveWatcher>().ForceSave();
    engine->RunFor(0.5);

    options->Invoke("ClearAll");
    // The save is written on the worker thread, which headless frames outrun.
    for (int frame = 0; frame < 10 && !engine->quitRequested(); ++frame) {
        // Waiting before each frame lets that frame see a finished save; ten frames bound the loop
        // if the quit never comes.
        engine->worker().WaitIdle();
        Frame();
    }
    ASSERT_TRUE(engine->quitRequested());

    Launch();
    ASSERT_TRUE(ConsentAsked()) << "the privacy window is shown again";
    EXPECT_EQ(firstScenes, 0);
    Testing::TapByPath(*engine, "PrivacyPolicyWindow/acceptButton", 3);
    EXPECT_EQ(firstScenes, 1);
    EXPECT_EQ(Money(), Net::BigInteger(0));
    // The second argument is what a lacking key gives: 0 here, where a surviving save would give
    // 7.
    EXPECT_EQ(ManagersHolder::GetManager<Core::DataSaver>().GetData<int32_t>("Level", 0), 0);
}

} // namespace
