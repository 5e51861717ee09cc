#include "core/startup/GameInitializer.h"

#include "platform/tween/Tweens.h"

#include "core/config/ConfigManager.h"
#include "core/storage/DataSaveSystem.h"
#include "core/storage/DataSaveWatcher.h"
#include "core/storage/DataSaver.h"
#include "core/ui/windows/WindowsManager.h"
#include "core/wallet/PlayerWallet.h"
#include "platform/device/Device.h"
#include "platform/engine/Awaiters.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/TypeName.h"
#include "platform/storage/Preferences.h"

#include <map>

namespace Core {
using namespace Platform;

std::span<const GameInitializer::Phase> GameInitializer::Phases() {
    // Phases of managers that are not part of the game yet join this table, at their number, as they
    // arrive.
    static constexpr Phase StartupPhases[] = {
        {1, "device settings", &GameInitializer::ApplyDeviceSettings},
        {2, "save system", &GameInitializer::CreateDataSaveSystem},
        {3, "value store", &GameInitializer::RestoreDataSaver},
        {4, "wallet", &GameInitializer::RestoreWallet},
        {5, "autosave", &GameInitializer::CreateDataSaveWatcher},
        {6, "notifications", &GameInitializer::CreateNotificationsManager},
        {7, "fold manager", &GameInitializer::CreateFoldManager},
        {8, "configuration", &GameInitializer::CreateConfigManager},
        {9, "collection", &GameInitializer::CreateCollectionManager},
        {10, "skins manager", &GameInitializer::CreateSkinsManager},
        {11, "bonus skins", &GameInitializer::InitializeBonusSkins},
        {12, "speed controller", &GameInitializer::CreateSpeedController},
        {13, "privacy gate", &GameInitializer::PassPrivacyGate},
    };
    return StartupPhases;
}

// A routine, so that it dies with the boot scene instead of resuming into a destroyed component.
void GameInitializer::Start() {
    StartCoroutine(RunSequence());
}

namespace {
bool startFailed = false;
} // namespace

bool GameInitializer::StartFailed() {
    return startFailed;
}

Routine GameInitializer::RunSequence() {
    for (const Phase& phase : Phases()) {
        // An error stops the sequence here, and the game: later phases do not run, one line says why, and
        // the game quits rather than stay in the boot scene for ever.
        std::exception_ptr failure;
        try {
            co_await (this->*phase.run)();
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) {
            startFailed = true;
            Log::Error("The game cannot start: start-up phase {} ({}) failed: {}", phase.number, phase.name,
                       DescribeException(failure));
            Engine::Current().RequestQuit();
            co_return;
        }
        Log::Info("Start-up phase {} ({}) done", phase.number, phase.name);
    }
}

Task<> GameInitializer::ApplyDeviceSettings() {
    Device::SetSleepTimeout(SleepTimeout::NeverSleep);
    Device::SetTargetFrameRate(60);
    Device::SetMultiTouchEnabled(false);
    return Task<>::Completed();
}

// A damaged save file does not stop the start-up: the save system sets it aside and goes on from its
// backup or from empty storage.
Task<> GameInitializer::CreateDataSaveSystem() {
    auto saveSystem = std::make_shared<DataStorage::DataSaveSystem>();
    saveSystem->Load();
    ManagersSystem::ManagersHolder::AddManager(saveSystem);
    return Task<>::Completed();
}

Task<> GameInitializer::RestoreDataSaver() {
    auto& saveSystem = ManagersSystem::ManagersHolder::GetManager<DataStorage::DataSaveSystem>();
    auto dataSaver = saveSystem.GetDataSaveContainer<DataSaver>();
    if (dataSaver == nullptr) {
        dataSaver = std::make_shared<DataSaver>();
    }
    ManagersSystem::ManagersHolder::AddManager(dataSaver);
    saveSystem.AddSaveContainer(dataSaver);
    return Task<>::Completed();
}

Task<> GameInitializer::RestoreWallet() {
    auto& saveSystem = ManagersSystem::ManagersHolder::GetManager<DataStorage::DataSaveSystem>();
    auto wallet = saveSystem.GetDataSaveContainer<PlayerWallet>();
    if (wallet == nullptr) {
        wallet = std::make_shared<PlayerWallet>();
        wallet->SetCurrency(CurrencyType::Money, 0);
    }
    ManagersSystem::ManagersHolder::AddManager(wallet);
    saveSystem.AddSaveContainer(wallet);
    return Task<>::Completed();
}

namespace {

std::map<int, GameInitializer::ManagerFactory>& ManagerFactories() {
    static std::map<int, GameInitializer::ManagerFactory> factories;
    return factories;
}

std::shared_ptr<ManagersSystem::IManager> MakeManager(int phase, const char* what) {
    auto& factories = ManagerFactories();
    auto factory = factories.find(phase);
    if (factory == factories.end()) {
        throw InvalidOperationException("Start-up phase " + std::to_string(phase) +
                                        " has no factory for the " + what +
                                        "; the boot scene's builder registers it.");
    }
    return factory->second();
}

std::map<int, GameInitializer::PhaseAction>& PhaseActions() {
    static std::map<int, GameInitializer::PhaseAction> actions;
    return actions;
}

void RunPhaseAction(int phase, const char* what) {
    auto& actions = PhaseActions();
    auto action = actions.find(phase);
    if (action == actions.end()) {
        throw InvalidOperationException("Start-up phase " + std::to_string(phase) +
                                        " has no action for the " + what +
                                        "; the boot scene's builder sets it.");
    }
    action->second();
}

} // namespace

void GameInitializer::SetPhaseAction(int phase, PhaseAction action) {
    if (action) {
        PhaseActions()[phase] = std::move(action);
    } else {
        PhaseActions().erase(phase);
    }
}

void GameInitializer::SetManagerFactory(int phase, ManagerFactory factory) {
    if (factory) {
        ManagerFactories()[phase] = std::move(factory);
    } else {
        ManagerFactories().erase(phase);
    }
}

Task<> GameInitializer::CreateDataSaveWatcher() {
    ManagersSystem::ManagersHolder::AddManager(CreatePersistentManager<DataStorage::DataSaveWatcher>());
    return Task<>::Completed();
}

// The factory builds the notification back end over ChannelId, ChannelName, ChannelDescription, SmallIcon
// and LargeIcon, in that order; the back end reads its id map from the value store, registered by now.
Task<> GameInitializer::CreateNotificationsManager() {
    ManagersSystem::ManagersHolder::AddManager(MakeManager(6, "notifications manager"));
    return Task<>::Completed();
}

// The fold state: which planes the player has; it reads the value store, registered by now.
Task<> GameInitializer::CreateFoldManager() {
    ManagersSystem::ManagersHolder::AddManager(MakeManager(7, "fold manager"));
    return Task<>::Completed();
}

// The only phase that waits: the manager enters the registry once its set is loaded, so nobody finds it
// half-ready.
Task<> GameInitializer::CreateConfigManager() {
    auto configManager = std::make_shared<Configs::ConfigManager>(DefaultConfigPath);
    co_await configManager->Initialize();
    ManagersSystem::ManagersHolder::AddManager(configManager);
}

// Kept, since it chooses the first scene once the loading bar has filled.
Task<> GameInitializer::CreateCollectionManager() {
    auto manager = MakeManager(9, "collection");
    auto collection = std::dynamic_pointer_cast<IFoldCollection>(manager);
    if (collection == nullptr) {
        throw InvalidOperationException("The factory of start-up phase 9 made no plane collection.");
    }
    _collectionManager = collection;
    ManagersSystem::ManagersHolder::AddManager(manager);
    return Task<>::Completed();
}

// Its constructor reads the skin catalogue and the stored skins, registered by now.
Task<> GameInitializer::CreateSkinsManager() {
    ManagersSystem::ManagersHolder::AddManager(MakeManager(10, "skins manager"));
    return Task<>::Completed();
}

// The bonus skins are a component of the boot scene that reads the skins manager, registered by now, and
// registers itself.
Task<> GameInitializer::InitializeBonusSkins() {
    RunPhaseAction(11, "bonus skins");
    return Task<>::Completed();
}

// The steering's smoothing time, tunable from the debug panel.
Task<> GameInitializer::CreateSpeedController() {
    ManagersSystem::ManagersHolder::AddManager(MakeManager(12, "speed controller"));
    return Task<>::Completed();
}

Task<> GameInitializer::PassPrivacyGate() {
    if (Preferences::GetInt(PrivacyPolicyKey, 0) != 0) {
        LoadGame();
    } else if (ManagersSystem::ManagersHolder::Contains<UI::Windows::WindowsManager>()) {
        Ref<GameInitializer> self(this);
        ManagersSystem::ManagersHolder::GetManager<UI::Windows::WindowsManager>().Open(
            PrivacyWindow, {std::function<void()>([self] {
                if (self) {
                    self->LoadGame();
                }
            })});
    } else {
        Log::Warning(
            "Start-up waits for the privacy policy to be accepted, and there is no window manager to "
            "open \"{}\"; the game stays in the boot scene.",
            PrivacyWindow);
    }
    return Task<>::Completed();
}

void GameInitializer::LoadGame() {
    Preferences::SetInt(PrivacyPolicyKey, 1);
    Preferences::Save();
    if (UI::WritingAnimation* animation = loadingLabelAnimation.Get()) {
        animation->ShowAnimation();
    }
    _loadingMaximum = maxLoadingValue;
    _loadingValue = startLoadingValue;
    if (Slider* bar = loadingProgressbar.Get()) {
        bar->SetMaxValue(maxLoadingValue);
        bar->SetValue(startLoadingValue);
    }
    if (_loading) {
        return;
    }
    _loading = true;
    if (Slider* bar = loadingProgressbar.Get()) {
        Ref<GameInitializer> self(this);
        Tweens::Value(*bar, endLoadingValue, loadingDuration)->SetLink(this)->OnComplete([self] {
            if (self) {
                self->_loadingValue = self->endLoadingValue;
                self->OnLoadingCompleted();
            }
        });
        return;
    }
    StartCoroutine([](GameInitializer* self) -> Routine {
        co_await WaitForSeconds(self->loadingDuration);
        self->_loadingValue = self->endLoadingValue;
        self->OnLoadingCompleted();
    }(this));
}

void GameInitializer::OnLoadingCompleted() {
    Log::Info("Loading completed");
    // When the first plane is not the player's yet, the collection has already sent the player to fold it.
    if (_collectionManager == nullptr || !_collectionManager->FirstPlaneFolded()) {
        return;
    }
    RunDetached(Engine::Current().scenes().LoadSceneAsync(FlightScene), "loading the flight scene");
}

} // namespace Core
