/*
 * Runs one level from set-up to result. Awake picks the level from the stored progress and creates
 * its path and rings, and StartGame sets things moving and begins to listen for the finish. From
 * there the level ends in one of two ways: OnPlanesUpdated loses it when no planes are left, or
 * OnFinished wins it and hands over to the timed FinishSequence. Both drop the subscriptions first
 * thing that matters, so one outcome shuts out the other. Progress is advanced only when the
 * completion window calls back.
 */
#include "ui/flight/LevelController.h"

#include "core/registry/ManagersHolder.h"
#include "core/storage/StoredValues.h"
#include "gameplay/flight/BonusManager.h"
#include "gameplay/flight/CameraRigs.h"
#include "gameplay/flight/FinishLine.h"
#include "gameplay/flight/MovementController.h"
#include "gameplay/flight/PlanePath.h"
#include "gameplay/flight/PlanesManager.h"
#include "gameplay/flight/Ring.h"
#include "gameplay/flight/SwipeController.h"
#include "platform/engine/Awaiters.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Template.h"
#include "platform/net/Boxed.h"
#include "platform/tween/Tweens.h"

#include <climits>
#include <cstdint>

namespace Gameplay::Fly {
using namespace Platform;
using Core::Analytics::AnalyticsType;
using Core::ManagersSystem::ManagersHolder;

// Each live plane adds one percent of the base reward, and the fraction is dropped: base 50 with
// 20 planes gives 60, base 25 with 3 planes gives 25.75 and so 25.
int LevelController::RewardFor(int baseReward, int livePlanes) {
    // The product is taken in 64 bits so that no designer value can overflow it.
    int64_t product = int64_t(baseReward) * int64_t(livePlanes);
    return static_cast<int>(double(product) / 100.0 + double(baseReward));
}

void LevelController::Awake() {
    if (countView) {
        countView->Activate(false);
    }
    if (planesManager) {
        planesManager->PlanesUpdated.Add(this, &LevelController::OnPlanesUpdated);
        _watchingPlanes = true;
    }
    // A progress of another type or below zero is mended to the first level, with one warning.
    Core::StoredValueRepairs repairs;
    _levelIndex = Core::StoredValues::Level(*_dataSaver, repairs);
    Core::StoredValues::Warn(repairs);
    // An empty list has no level to select: the scene stays empty rather than indexing outside it.
    if (levels.empty()) {
        Log::Error("Level NOT FOUND");
        return;
    }
    // Progress beyond the list wraps round, so index 7 of 5 levels plays the one at index 2. The
    // index itself is not wrapped and must not be negative, or the cast would turn it into a huge
    // number.
    const Level& level = levels[size_t(_levelIndex) % levels.size()];
    _currentReward = level.levelReward;
    PlanePath* path = level.path != nullptr ? Instantiate<PlanePath>(*level.path) : nullptr;
    if (level.rings != nullptr) {
        Instantiate(*level.rings);
    }
    // The movement gets its points and its finish from the created copy of the path, not from the
    // template in the level list.
    if (path != nullptr && movementController) {
        movementController->SetPath(path->Points());
        movementController->SetFinish(path->Finish());
    }
}

void LevelController::OnDestroy() {
    Unsubscribe();
}

// The two flags record which subscriptions are held, so this may be called repeatedly, from either
// outcome and again from OnDestroy, and removes only what was added.
void LevelController::Unsubscribe() {
    if (_watchingPlanes && planesManager) {
        planesManager->PlanesUpdated.Remove(this, &LevelController::OnPlanesUpdated);
    }
    _watchingPlanes = false;
    if (_watchingFinish && finishLine) {
        finishLine->FinishedEvent.Remove(this, &LevelController::OnFinished);
    }
    _watchingFinish = false;
}

void LevelController::StartGame() {
    // A second start would subscribe to the finish twice and report the level as started again.
    if (_started) {
        return;
    }
    _started = true;
    if (countView) {
        countView->Activate(true);
    }
    if (cameraController) {
        cameraController->ShowGameView();
    }
    if (movementController) {
        movementController->Play();
    }
    if (speedFx) {
        speedFx->Clear();
        speedFx->Play();
    }
    if (planesManager) {
        planesManager->StartGame();
    }
    // The planes may already be gone, since their updates are heard from Awake on. Subscribing
    // after a loss would let the lost level be won, because its Unsubscribe has already run.
    if (finishLine && !_failed) {
        finishLine->FinishedEvent.Add(this, &LevelController::OnFinished);
        _watchingFinish = true;
    }
    SendLevelEvent("level_started");
}

void LevelController::StopSpeedFx() {
    if (speedFx) {
        speedFx->Stop();
        speedFx->Clear();
    }
}

void LevelController::OnPlanesUpdated() {
    // Other changes of the count pass through here too; only reaching zero loses the level.
    if (_failed || !planesManager || planesManager->PlanesCount() > 0) {
        return;
    }
    // A lost level cannot be won, nor fail a second time.
    _failed = true;
    Unsubscribe();
    if (countView) {
        countView->Activate(false);
    }
    StopSpeedFx();
    if (movementController) {
        movementController->Stop();
    }
    if (levelView) {
        levelView->SetActive(false);
    }
    // The window's arguments go by position: the level id, then the scene name.
    _windowsManager->Open(LevelFailWindow, {LevelId(), Engine::Current().scenes().GetActiveScene().name});
    SendLevelEvent("level_failed");
}

void LevelController::OnFinished() {
    ManagersHolder::GetManager<BonusManager>().Disable();
    if (cameraViewController) {
        cameraViewController->SetEnabled(false);
    }
    // This drops the plane updates as well, so planes lost after the line can no longer fail the
    // level.
    Unsubscribe();
    if (countView) {
        countView->Activate(false);
    }
    if (swipeController) {
        swipeController->gameObject().SetActive(false);
    }
    if (movementController) {
        // Finish only begins the ending for the movement; FinishSequence calls Stop on it later.
        movementController->Finish();
    }
    StopSpeedFx();
    StartCoroutine(FinishSequence());
    SendLevelEvent("level_completed");
}

Routine LevelController::FinishSequence() {
    // Fixed before the first wait, so planes that vanish during the ending don't lower the reward.
    // Without a planes manager the count is 0 and the base reward remains.
    int reward = RewardFor(_currentReward, planesManager ? planesManager->PlanesCount() : 0);
    co_await WaitForSeconds(FinishTimings::AfterReward);
    co_await WaitForSeconds(FinishTimings::BeforeCameraLeaves);
    if (cameraMovement) {
        cameraMovement->SetEnabled(false);
    }
    if (cameraController) {
        Transform& rig = cameraController->transform();
        // The tween is not waited for and runs on beside the waits below. Once the rig has no
        // parent its local z is its z in the scene, so the target is a scene coordinate.
        Tweens::LocalMoveZ(rig, finishCameraHorizontalPosition, finishCameraMoveDuration);
        rig.SetParent(nullptr, true);
    }
    co_await WaitForSeconds(FinishTimings::BeforeEndView);
    if (cameraController) {
        cameraController->ShowEndView();
    }
    co_await WaitForSeconds(FinishTimings::BeforeStop);
    if (movementController) {
        movementController->Stop();
    }
    co_await WaitForSeconds(FinishTimings::BeforeWindow);
    if (levelView) {
        levelView->SetActive(false);
    }
    // The window may call back after this controller is gone. The handle then yields null and the
    // call does nothing, which a captured `this` could not offer.
    Ref<LevelController> self(this);
    _windowsManager->Open(LevelCompleteWindow, {reward, std::function<void()>([self] {
                                                    if (LevelController* controller = self.Get()) {
                                                        controller->OnLevelCompleted();
                                                    }
                                                }),
                                                LevelId()});
}

void LevelController::OnLevelCompleted() {
    // Without this guard a second call from the window would skip a level.
    if (_completed) {
        return;
    }
    _completed = true;
    auto& scenes = Engine::Current().scenes();
    // The same scene serves for the next level, since Awake chooses by stored progress. The index
    // saved below must therefore be in place before the new controller's Awake reads it.
    scenes.LoadScene(scenes.GetActiveScene().name);
    // At the largest int the index stays put, as adding one would overflow.
    if (_levelIndex < INT_MAX) {
        _levelIndex += 1;
    }
    // Keep the boxed type in step with what Awake reads through StoredValues::Level: progress of
    // another type is reset to the first level.
    _dataSaver->PutData(LevelKey, Net::Box(int32_t(_levelIndex)));
    _dataSaveWatcher->ForceSave();
}

// Analytics start once the ad SDK is ready, which may come after the first level has begun; until then
// the events are dropped rather than breaking the level flow that sends them.
void LevelController::SendLevelEvent(const char* eventName) {
    if (!ManagersHolder::Contains<Core::Analytics::AnalyticsManager>()) {
        Log::Warning("No analytics yet; \"{}\" for level {} is not sent.", eventName, LevelId());
        return;
    }
    _analyticsManager->SendCustomEvent(eventName, Core::Analytics::EventParams{{"level_id", LevelId()}},
                                       {AnalyticsType::AppsFlyer, AnalyticsType::Amplitude});
}

} // namespace Gameplay::Fly
