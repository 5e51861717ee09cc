#include "gameplay/folding/Step.h"

#include "platform/engine/Exceptions.h"
#include "platform/engine/GameObject.h"

namespace Gameplay::Folding {
using namespace Platform;

void Step::Activate() {
    for (const auto& item : items) {
        item->Activate(true);
    }
}

void Step::Deactivate() {
    for (const auto& item : items) {
        item->Activate(false);
    }
}

void Step::Complete() {
    _completed = true;
}

bool Step::AllItemsFolded() const {
    for (const auto& item : items) {
        if (!item->Folded()) {
            return false;
        }
    }
    return true;
}

namespace {
void Show(const std::vector<Ref<GameObject>>& lines, bool visible) {
    for (const auto& line : lines) {
        if (GameObject* object = line.Get()) {
            object->SetActive(visible);
        }
    }
}
} // namespace

// The step checks for completion before the flap's marker goes, so it may hand over first.
void StepAllFolded::Awake() {
    for (size_t i = 0; i < items.size(); ++i) {
        items[i]->FoldedEvent.Add(this, &StepAllFolded::OnItemFolded);
        Ref<GameObject> line = i < dashedLines.size() ? dashedLines[i] : Ref<GameObject>();
        items[i]->FoldedEvent.Add([line] {
            if (GameObject* object = line.Get()) {
                object->SetActive(false);
            }
        });
    }
}

bool StepAllFolded::Completed() const {
    return AllItemsFolded();
}

void StepAllFolded::Activate() {
    Step::Activate();
    Show(dashedLines, true);
}

void StepAllFolded::OnItemFolded() {
    if (Completed()) {
        CompletedEvent.Invoke();
    }
}

void StepAnyFolded::Awake() {
    for (const auto& item : items) {
        item->FoldedEvent.Add(this, &StepAnyFolded::OnItemFolded);
    }
}

bool StepAnyFolded::Completed() const {
    for (const auto& item : items) {
        if (item->Folded()) {
            return true;
        }
    }
    return false;
}

int StepAnyFolded::GetNextId() const {
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i]->Folded()) {
            if (i >= nextIds.size()) {
                throw ArgumentOutOfRangeException("Step " + std::to_string(id) + " has no next id for item " +
                                                  std::to_string(i) + ".");
            }
            return nextIds[i];
        }
    }
    throw ArgumentOutOfRangeException("Step " + std::to_string(id) + " has no folded item to choose by.");
}

void StepAnyFolded::Activate() {
    Step::Activate();
    Show(dashedLines, true);
}

void StepAnyFolded::OnItemFolded() {
    for (const auto& item : items) {
        item->Activate(false);
    }
    Show(dashedLines, false);
    if (Completed()) {
        CompletedEvent.Invoke();
    }
}

// The flaps all start folding in this frame: the shared animation flag goes up only when the first
// animation actually starts. A flap counts as folded from its Fold call, so completion waits for every
// animation to end; otherwise the step would complete at the first end and again at each later one,
// and the controller, still listening, would skip the steps after it.
void StepRotate::Activate() {
    _finished.assign(items.size(), false);
    for (size_t i = 0; i < items.size(); ++i) {
        FoldableItem& item = *items[i];
        _finished[i] = item.Folded(); // its animation has ended before, or never comes
        item.Fold();
        item.FoldedEvent.Add([this, i] {
            if (i < _finished.size()) {
                _finished[i] = true;
            }
            OnItemFolded();
        });
    }
}

void StepRotate::OnItemFolded() {
    if (!Completed() || _raised) {
        return;
    }
    for (bool finished : _finished) {
        if (!finished) {
            return;
        }
    }
    _raised = true;
    CompletedEvent.Invoke();
    dependency->Complete();
}

} // namespace Gameplay::Folding
