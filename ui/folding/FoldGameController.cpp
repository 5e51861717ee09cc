/*
 * Runs the folding scene from building the plane to leaving for the flight. Start copies a
 * template from the pool and connects its folding controller to the step view and to Win, so that
 * the controller's events drive the rest. Win locks the buttons, records the plane and runs a
 * timed sequence that ends in the scene load. OnDestroy then releases what may outlive the scene.
 */
#include "ui/folding/FoldGameController.h"

#include "gameplay/folding/FoldPlanesPool.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/input/EventSystem.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tweens.h"

namespace UI::Folding {
using namespace Platform;
using Gameplay::Folding::FoldPlane;

void FoldGameController::Start() {
    _foldManager->SetIsAnimation(false);
    FoldPlanesPool& pool = FoldPlanesPool::Instance();
    int planeId = _foldManager->PlaneId();
    const Gameplay::Folding::FoldPlaneTemplate* plane = pool.Find(planeId);
    if (plane == nullptr) {
        Log::Warning("The fold planes pool has no plane {}; folding plane {} instead.", planeId,
                     FallbackPlaneId);
        plane = pool.Find(FallbackPlaneId);
    }
    if (plane == nullptr) {
        Log::Error("The fold planes pool has no plane {} either; there is nothing to fold.", FallbackPlaneId);
        return;
    }
    _foldPlane = Instantiate<FoldPlane>(*plane);
    if (!_foldPlane) {
        Log::Error("The fold plane template {} has no FoldPlane at its root.", plane->name());
        return;
    }
    _foldingController = _foldPlane->GetFoldingController();
    if (!_foldingController) {
        Log::Error("The fold plane {} has no folding controller.", plane->name());
        return;
    }
    if (auto* view = allStepsView.Get()) {
        // The view gets its step count before it is subscribed, so no completed step can reach it
        // unprepared.
        view->InitializeSteps(_foldingController->StepsCount());
        _foldingController->OnStepCompleteEvent.Add(view, &Gameplay::Folding::AllStepsView::CompleteStep);
    }
    // Connected last, after the checks above: Win uses _foldPlane without testing it.
    _foldingController->OnAllStepsCompleted.Add(this, &FoldGameController::Win);
}

void FoldGameController::Update() {
    if (_isFirstTap || !EventSystem::Get().pointerDownThisFrame()) {
        return;
    }
    _isFirstTap = true;
    if (auto* hint = startButton.Get()) {
        hint->HideButton();
    }
}

void FoldGameController::OnDestroy() {
    // The flag limits the release to a scene in which Win did the locking.
    if (_buttonsLocked) {
        for (auto* button : {settingsButton.Get(), restartButton.Get()}) {
            if (button != nullptr) {
                button->SetInteractable(true);
            }
        }
    }
    // The manager may already be gone at this point, so the holder is asked before the reference
    // is used.
    if (Core::ManagersSystem::ManagersHolder::Contains<FoldManager>()) {
        _foldManager->SetIsAnimation(false);
    }
}

void FoldGameController::Win() {
    _buttonsLocked = true;
    if (auto* button = settingsButton.Get()) {
        button->SetInteractable(false);
    }
    if (auto* button = restartButton.Get()) {
        button->SetInteractable(false);
    }
    _foldManager->CompleteFoldPlane(_foldPlane->PlaneId());
    if (auto* fx = finishFx.Get()) {
        fx->Stop();
        fx->Clear();
        fx->Play();
    }
    _winSequence = Sequence::Create();
    if (Camera* camera = Camera::Main()) {
        _winSequence->Insert(0, Tweens::FieldOfView(*camera, WinFieldOfView, WinZoomSeconds));
    }
    // Times count from the start of the sequence: the zoom ends at 0.75, the fade starts at 1.25
    // and the load follows at 1.75, which leaves the fade half a second.
    _winSequence->InsertCallback(FadeAtSeconds, [this] {
        if (Core::ManagersSystem::ManagersHolder::Contains<UI::FadeManager>()) {
            _fadeManager->Fade(FlightScene);
        } else {
            Log::Warning("There is no fade manager; the flight scene opens without a fade.");
        }
    });
    _winSequence->InsertCallback(LoadAtSeconds, [] { Engine::Current().scenes().LoadScene(FlightScene); });
    // The fade callback uses this component, so the sequence must not outlive it.
    _winSequence->SetLink(this);
}

void FoldGameController::Restart() {
    auto& scenes = Engine::Current().scenes();
    scenes.LoadScene(scenes.GetActiveScene().name);
}

} // namespace UI::Folding
