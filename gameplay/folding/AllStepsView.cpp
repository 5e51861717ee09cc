/*
 * Builds a row of step markers from a template and completes one per call, keeping progress in the
 * markers themselves rather than in a counter.
 */
#include "gameplay/folding/AllStepsView.h"

#include "platform/engine/Exceptions.h"

namespace Gameplay::Folding {
using namespace Platform;

void AllStepsView::InitializeSteps(int count) {
    _allStages.clear();
    for (int i = 0; i < count; ++i) {
        // Checked inside the loop, so a count of zero passes even without a template.
        if (stageStatusPrefab == nullptr) {
            throw ArgumentException("The Object you want to instantiate is null.");
        }
        auto* stage = Instantiate<StageStatusView>(*stageStatusPrefab, &transform());
        if (stage == nullptr) {
            throw NullReferenceException("The step marker template has no StageStatusView.");
        }
        _allStages.emplace_back(stage);
    }
}

void AllStepsView::CompleteStep() {
    for (const auto& stage : _allStages) {
        StageStatusView* view = stage.Get();
        // Markers that are gone are passed over.
        if (view != nullptr && !view->IsComplete()) {
            view->SetIsComplete(true);
            return;
        }
    }
}

} // namespace Gameplay::Folding
