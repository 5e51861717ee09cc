/*
 * Gives tests a game that has already started. SetUp runs the shipped boot scene over a simulated
 * ad network, waits for the folding scene to load and allows a second for the ads. The helpers
 * then tap the interface by path, advance time, look up windows and read the wallet. A derived
 * class that overrides SetUp has to call this one before it uses the network, the windows or the
 * load counters.
 */
#pragma once

#include "content/BootScene.h"
#include "content/Scenes.h"
#include "core/registry/ManagersHolder.h"
#include "core/startup/GameInitializer.h"
#include "core/ui/windows/WindowsManager.h"
#include "core/wallet/PlayerWallet.h"
#include "platform/resources/Resources.h"
#include "platform/sdk/AdMediationStandIn.h"
#include "platform/sdk/SdkRegistry.h"
#include "platform/storage/Preferences.h"
#include "support/BootedGameReset.h"
#include "support/EngineFixture.h"
#include "support/ScriptedTap.h"
#include "support/TempDataFolder.h"

#include <memory>
#include <string>

namespace Testing {

// The shipped game booted on a fresh data folder up to its first scene, the folding of the first plane,
// over an ad network that always fills, with every manager registered and the windows' templates in
// place. Both scenes are stand-ins that count their loads.
class BootedGame : public EngineTest {
protected:
    Tests::TempDataFolder data;
    std::shared_ptr<Platform::Sdk::AdMediationStandIn> network;
    // Not owned: it points into the manager registry, so it is null until SetUp has finished and
    // must not be used after TearDown.
    Core::UI::Windows::WindowsManager* windows = nullptr;
    int flightLoads = 0;
    int foldingLoads = 0;

    void SetUp() override {
        using Core::GameInitializer;
        // Managers and SDKs are shared by the whole process, so whatever an earlier test left is
        // dropped before new ones go in.
        Core::ManagersSystem::ManagersHolder::ClearForTests();
        Platform::Sdk::SdkRegistry::Reset();
        network = std::make_shared<Platform::Sdk::AdMediationStandIn>(
            Platform::Sdk::AdNetworkSettings::Parse("fill=1,latency=0.2,fail=0,length=1,init=0.2"));
        // Has to be in place before the boot scene starts, so that start-up works with this
        // network.
        Platform::Sdk::SdkRegistry::SetAdMediation(network);
        Platform::Preferences::SetInt(GameInitializer::PrivacyPolicyKey, 1);
        Content::RegisterScenes(engine->scenes());
        engine->scenes().Register(GameInitializer::FlightScene,
                                  [this](Platform::SceneContent&) { ++flightLoads; });
        engine->scenes().Register("MainScreen", [this](Platform::SceneContent&) { ++foldingLoads; });
        engine->StartScene(Content::BootScene::Name);
        // If the scene does not load in time, SetUp returns here with windows still null;
        // GoogleTest then skips the test body.
        ASSERT_TRUE(engine->RunUntil([this] { return foldingLoads == 1; }, 5));
        engine->RunFor(1); // the ads have loaded
        windows = &Core::ManagersSystem::ManagersHolder::GetManager<Core::UI::Windows::WindowsManager>();
    }
    void TearDown() override {
        using Core::GameInitializer;
        EngineTest::TearDown();
        Testing::ForgetBootedGame();
    }

    void Tap(const std::string& path, double seconds = 0.3) { TapByPath(*engine, path, seconds); }
    // Exact frames of 0.05 s.
    void Run(double seconds) {
        // Rounds to the nearest number of steps: 0.3 s gives 6, 0.12 s gives 2 and 0.02 s gives
        // none.
        for (int i = 0; i < int(seconds * 20 + 0.5); ++i) {
            engine->Step(0.05);
        }
    }
    template <class T>
    T* Find(const std::string& name) const {
        // Null when the window is of another type, and also when the manager returns null.
        return dynamic_cast<T*>(windows->Find(name));
    }
    static PlayerWallet& Wallet() { return Core::ManagersSystem::ManagersHolder::GetManager<PlayerWallet>(); }
    static int Coins() { return Wallet().GetCurrency(CurrencyType::Money).ToInt32(); }
    bool InterstitialShowing() const {
        // Nothing may be on screen, so that is checked before the kind; other full-screen ads give
        // false.
        auto fullscreen = network->screenState().fullscreen;
        return fullscreen && fullscreen->kind == Platform::Sdk::AdScreenState::FullscreenKind::Interstitial;
    }
};

} // namespace Testing
