#pragma once

#include "gameplay/folding/Step.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"

#include <vector>

namespace Gameplay::Folding {

// Walks a fold plane through its steps: the first step of the list is current when the plane starts;
// each completed step names the next; a next id without a step, or a step already complete, ends the
// folding. The steps must lead, on every path, through exactly stepsCount completions to an end (the
// fold plane builder checks this when it reads a plane).
class FoldingController : public Platform::Component {
public:
    FoldingController() { SetReceivesUpdates(false); }

    // Designer data.
    std::vector<Platform::Ref<Step>> steps;
    // The number of steps on the way to the end, shown as progress markers.
    int stepsCount = 0;

    int StepsCount() const { return stepsCount; }
    // Null before the start and with no steps.
    Step* CurrentStep() const { return _currentStep.Get(); }
    bool IsWin() const { return _isWin; }

    // Raised each time the current step completes, the last one included.
    Platform::Event<> OnStepCompleteEvent;
    // Raised once, when the folding is finished.
    Platform::Event<> OnAllStepsCompleted;

    void Start() override;

private:
    void OnStepCompleted();

    Platform::Ref<Step> _currentStep;
    int _currentStepId = 0;
    bool _isWin = false;
};

} // namespace Gameplay::Folding
