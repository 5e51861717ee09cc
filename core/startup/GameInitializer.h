#pragma once

#include "core/registry/ManagersHolder.h"
#include "core/startup/IFoldCollection.h"
#include "core/ui/WritingAnimation.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Task.h"
#include "platform/engine/Template.h"
#include "platform/engine/TypeName.h"
#include "platform/ui/Slider.h"

#include <concepts>
#include <functional>
#include <memory>
#include <span>

namespace Core {

// Brings the game up from the boot scene: device settings, then every application-wide manager in a
// fixed order (the phase table in GameInitializer.cpp is the one place that order lives), the privacy
// gate, the loading bar and the first scene. Runs once, by itself, when the component starts.
class GameInitializer : public Platform::Component {
public:
    static constexpr const char* DefaultConfigPath = "Configs/DefaultConfig";
    static constexpr const char* PrivacyPolicyKey = "PrivacyPolicyAccepted";
    static constexpr const char* ChannelId = "tolvane";
    static constexpr const char* ChannelName = "Tolvane Channel";
    static constexpr const char* ChannelDescription = "Tolvane Notifications";
    static constexpr const char* SmallIcon = "icon_0";
    static constexpr const char* LargeIcon = "icon_1";
    static constexpr const char* FlightScene = "Level_01";
    static constexpr const char* PrivacyWindow = "PrivacyPolicyWindow";

    // Designer fields.
    Platform::Ref<Platform::Slider> loadingProgressbar; // optional: the loading bar
    float startLoadingValue = 0;
    float endLoadingValue = 100;
    float maxLoadingValue = 100;
    float loadingDuration = 1;
    Platform::Ref<UI::WritingAnimation> loadingLabelAnimation; // optional: the label's hopping dots

    struct Phase {
        int number;
        const char* name;
        Platform::Task<> (GameInitializer::*run)();
    };
    // The start-up phases in the order they run.
    static std::span<const Phase> Phases();

    // Managers of the libraries above core (gameplay, services), whose types core cannot name, are made
    // by factories that the boot scene's builder registers per phase number before the scene starts. A
    // phase that finds no factory fails with an invalid-operation error, which stops the sequence there.
    // An empty factory removes the phase's entry.
    using ManagerFactory = std::function<std::shared_ptr<ManagersSystem::IManager>()>;
    static void SetManagerFactory(int phase, ManagerFactory factory);
    // Phases that act on components of the boot scene itself (phase 11 initialises the scene's bonus
    // skins, which register themselves) run the action that the scene's builder sets for their number;
    // a phase without one fails like a phase without its factory. An empty action removes the entry.
    using PhaseAction = std::function<void()>;
    static void SetPhaseAction(int phase, PhaseAction action);

    void Start() override;

    // Whether a start-up phase failed in this process: the game then quits (exit code 1) instead of
    // waiting in the boot scene.
    static bool StartFailed();

    // Records the privacy acceptance and starts the loading bar; given to the privacy window as its
    // continue action.
    void LoadGame();
    // The loading bar has filled: go to the first scene.
    void OnLoadingCompleted();

    // The loading bar's current value and maximum (the bar widget shows these).
    float loadingValue() const { return loadingProgressbar ? loadingProgressbar->value() : _loadingValue; }
    float loadingMaximum() const { return _loadingMaximum; }

protected:
    // Creates a persistent scene object named after T and adds a T to it.
    template <class T>
    requires std::derived_from<T, Platform::Component> && ManagersSystem::Manager<T>
    static T& CreatePersistentManager() {
        auto* object = Platform::GameObject::Create(Platform::SimpleTypeName(typeid(T)));
        Platform::DontDestroyOnLoad(*object);
        return *object->AddComponent<T>();
    }

private:
    Platform::Routine RunSequence();
    Platform::Task<> ApplyDeviceSettings();
    Platform::Task<> CreateDataSaveSystem();
    Platform::Task<> RestoreDataSaver();
    Platform::Task<> RestoreWallet();
    Platform::Task<> CreateDataSaveWatcher();
    Platform::Task<> CreateNotificationsManager();
    Platform::Task<> CreateFoldManager();
    Platform::Task<> CreateConfigManager();
    Platform::Task<> CreateCollectionManager();
    Platform::Task<> CreateSkinsManager();
    Platform::Task<> InitializeBonusSkins();
    Platform::Task<> CreateSpeedController();
    Platform::Task<> PassPrivacyGate();

    // Set in phase 9; asked which scene comes first.
    std::shared_ptr<IFoldCollection> _collectionManager;
    float _loadingValue = 0;
    float _loadingMaximum = 100;
    bool _loading = false;
};

} // namespace Core
