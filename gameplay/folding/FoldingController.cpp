/*
 * Drives the steps one after another by listening to the current step's CompletedEvent. Start
 * takes the first list entry. Each completion switches that step off, looks up its next id and
 * either activates the match or declares the win.
 */
#include "gameplay/folding/FoldingController.h"

#include "platform/engine/Log.h"

namespace Gameplay::Folding {
using namespace Platform;

void FoldingController::Start() {
    if (steps.empty()) {
        Log::Error("The fold plane {} has no steps to fold.", gameObject().name());
        return;
    }
    _currentStep = steps[0];
    _currentStepId = _currentStep->Id();
    _currentStep->Activate();
    _currentStep->CompletedEvent.Add(this, &FoldingController::OnStepCompleted);
}

void FoldingController::OnStepCompleted() {
    _currentStep->Deactivate();
    // Raised before the switch, so listeners still read the finished step from CurrentStep.
    OnStepCompleteEvent.Invoke();
    int nextId = _currentStep->GetNextId();
    Step* next = nullptr;
    for (const auto& step : steps) {
        if (step->Id() == nextId) {
            next = step.Get();
            break;
        }
    }
    // With steps 1 to 3, a next id of 0 matches nothing and ends the folding.
    if (next == nullptr || next->Completed()) {
        if (_isWin) {
            return;
        }
        _isWin = true;
        Log::Info("Completeed = {}", next == nullptr ? "" : (next->Completed() ? "True" : "False"));
        OnAllStepsCompleted.Invoke();
        return;
    }
    _currentStepId = nextId;
    _currentStep = next;
    _currentStep->Activate();
    _currentStep->CompletedEvent.Add(this, &FoldingController::OnStepCompleted);
    Log::Info("CurrentStep = {}", _currentStepId);
}

} // namespace Gameplay::Folding
