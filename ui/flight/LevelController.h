#pragma once

// In ui/flight, not gameplay/flight (it sends analytics and opens windows); the namespace stays
// Gameplay::Fly.

#include "core/registry/ManagerReference.h"
#include "core/storage/DataSaveWatcher.h"
#include "core/storage/DataSaver.h"
#include "core/ui/windows/WindowsManager.h"
#include "gameplay/flight/Level.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/render/ParticleSystem.h"
#include "services/analytics/AnalyticsManager.h"

#include <climits>
#include <string>
#include <vector>

namespace Gameplay::Fly {

class CameraController;
class CameraMovement;
class CameraViewController;
class CountView;
class FinishLine;
class MovementController;
class PlanesManager;
class SwipeController;

// Runs one flight level from load to result: picks the level from the player's progress, places its path
// and rings, starts the flight on request, fails it when the last plane is lost, and plays the finish
// sequence into the level complete window. Levels loop; the level number keeps counting up.
class LevelController : public Platform::Component {
public:
    static constexpr const char* LevelKey = "Level";
    static constexpr const char* LevelFailWindow = "LevelFailWindow";
    static constexpr const char* LevelCompleteWindow = "LevelCompleteWindow";
    // The finish sequence's waits, in seconds: after the reward is counted, before the camera rig leaves
    // the carrier, before the end view, before the carrier stops, and before the window opens.
    struct FinishTimings {
        static constexpr double AfterReward = 0.2;
        static constexpr double BeforeCameraLeaves = 1.8;
        static constexpr double BeforeEndView = 0.2;
        static constexpr double BeforeStop = 0.4;
        static constexpr double BeforeWindow = 4;
    };
    // Seconds from the finish to the window.
    static constexpr double FinishSequenceDuration =
        FinishTimings::AfterReward + FinishTimings::BeforeCameraLeaves + FinishTimings::BeforeEndView +
        FinishTimings::BeforeStop + FinishTimings::BeforeWindow;

    // Designer fields.
    Platform::Ref<MovementController> movementController;
    Platform::Ref<PlanesManager> planesManager;
    Platform::Ref<CameraController> cameraController;
    Platform::Ref<CameraViewController> cameraViewController;
    Platform::Ref<CameraMovement> cameraMovement;
    Platform::Ref<Platform::ParticleSystem> speedFx;
    Platform::Ref<FinishLine> finishLine;
    Platform::Ref<CountView> countView;
    Platform::Ref<Platform::GameObject> levelView;
    float finishCameraHorizontalPosition = 0; // local z of the camera rig at the end
    float finishCameraMoveDuration = 1;       // seconds
    Platform::Ref<SwipeController> swipeController;
    std::vector<Level> levels; // in play order; must not be empty

    // The level number shown and reported, from 1; it does not wrap when the levels loop. It stops at the
    // largest integer rather than overflow.
    int LevelId() const { return _levelIndex < INT_MAX ? _levelIndex + 1 : INT_MAX; }
    int levelIndex() const { return _levelIndex; }
    int currentReward() const { return _currentReward; }
    // The reward for finishing with `livePlanes` planes: one per cent of the base per plane, on top of it.
    static int RewardFor(int baseReward, int livePlanes);

    // Reads the progress and places the level. Everything it links must already be in the scene.
    void Awake() override;
    void OnDestroy() override;

    // The player tapped start. Only the first call starts the level.
    void StartGame();
    // The level complete window is done: stores the next level and reloads the scene. Only the first call
    // of a scene advances the progress.
    void OnLevelCompleted();

private:
    void OnPlanesUpdated();
    void OnFinished();
    Platform::Routine FinishSequence();
    void SendLevelEvent(const char* eventName);
    void StopSpeedFx();
    void Unsubscribe();

    int _levelIndex = 0;
    int _currentReward = 20;
    bool _started = false;
    bool _failed = false;
    bool _completed = false;
    bool _watchingPlanes = false;
    bool _watchingFinish = false;
    Core::ManagersSystem::ManagerReference<Core::UI::Windows::WindowsManager> _windowsManager;
    Core::ManagersSystem::ManagerReference<Core::Analytics::AnalyticsManager> _analyticsManager;
    Core::ManagersSystem::ManagerReference<Core::DataSaver> _dataSaver;
    Core::ManagersSystem::ManagerReference<Core::DataStorage::DataSaveWatcher> _dataSaveWatcher;
};

} // namespace Gameplay::Fly
