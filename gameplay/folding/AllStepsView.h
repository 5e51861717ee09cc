#pragma once

#include "gameplay/folding/StageStatusView.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Template.h"

#include <vector>

namespace Gameplay::Folding {

// The folding progress row: one marker per fold step, filled in order as steps are finished.
class AllStepsView : public Platform::Component {
public:
    AllStepsView() { SetReceivesUpdates(false); }

    // Designer data: the template of one marker (its root carries a StageStatusView).
    const Platform::Template* stageStatusPrefab = nullptr;

    // Starts a new list of `count` markers made as children of the view; none for 0 or less. Markers of
    // an earlier call stay where they are but are no longer filled in.
    void InitializeSteps(int count);
    // Marks the first marker not yet done as done; nothing once all are.
    void CompleteStep();

    // The markers of the current list, in creation order.
    const std::vector<Platform::Ref<StageStatusView>>& stages() const { return _allStages; }

private:
    std::vector<Platform::Ref<StageStatusView>> _allStages;
};

} // namespace Gameplay::Folding
