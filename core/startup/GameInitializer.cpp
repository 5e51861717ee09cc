#include "core/startup/GameInitializer.h"

#include "platform/device/Device.h"
#include "platform/engine/Awaiters.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/storage/Preferences.h"

namespace Core {
using namespace Platform;

std::span<const GameInitializer::Phase> GameInitializer::Phases() {
    // Phases of managers that are not part of the game yet join this table, at their number, as they
    // arrive.
    static constexpr Phase StartupPhases[] = {
        {1, "device settings", &GameInitializer::ApplyDeviceSettings},
        {13, "privacy gate", &GameInitializer::PassPrivacyGate},
    };
    return StartupPhases;
}

// A routine, so that it dies with the boot scene instead of resuming into a destroyed component.
void GameInitializer::Start() {
    StartCoroutine(RunSequence());
}

Routine GameInitializer::RunSequence() {
    for (const Phase& phase : Phases()) {
        // An error stops the sequence here: later phases do not run and it reaches the log.
        co_await (this->*phase.run)();
        Log::Info("Start-up phase {} ({}) done", phase.number, phase.name);
    }
}

Task<> GameInitializer::ApplyDeviceSettings() {
    Device::SetSleepTimeout(SleepTimeout::NeverSleep);
    Device::SetTargetFrameRate(60);
    Device::SetMultiTouchEnabled(false);
    return Task<>::Completed();
}

Task<> GameInitializer::PassPrivacyGate() {
    if (Preferences::GetInt(PrivacyPolicyKey, 0) != 0) {
        LoadGame();
    } else {
        Log::Warning(
            "Start-up waits for the privacy policy to be accepted, and there is no window manager yet to "
            "open \"PrivacyPolicyWindow\"; the game stays in the boot scene.");
    }
    return Task<>::Completed();
}

void GameInitializer::LoadGame() {
    Preferences::SetInt(PrivacyPolicyKey, 1);
    Preferences::Save();
    _loadingMaximum = maxLoadingValue;
    _loadingValue = startLoadingValue;
    if (_loading) {
        return;
    }
    _loading = true;
    StartCoroutine([](GameInitializer* self) -> Routine {
        co_await WaitForSeconds(self->loadingDuration);
        self->_loadingValue = self->endLoadingValue;
        self->OnLoadingCompleted();
    }(this));
}

void GameInitializer::OnLoadingCompleted() {
    Log::Info("Loading completed");
    auto& scenes = Engine::Current().scenes();
    if (!scenes.IsRegistered(FlightScene)) {
        Log::Warning("The flight scene \"{}\" is not part of the game yet; staying in the boot scene.",
                     FlightScene);
        return;
    }
    RunDetached(scenes.LoadSceneAsync(FlightScene), "loading the flight scene");
}

} // namespace Core
