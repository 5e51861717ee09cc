#pragma once

#include "gameplay/folding/FoldableItem.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"

#include <vector>

namespace Gameplay::Folding {

// One step of a folding: which flaps the player may tap while it is current, when it is complete and
// which step comes next. The folding controller activates one step at a time and moves on when the step
// raises CompletedEvent. A step's designer data must keep the limits its kind states.
class Step : public Platform::Component {
public:
    Step() { SetReceivesUpdates(false); }

    // Designer data.
    int id = 0;
    std::vector<Platform::Ref<FoldableItem>> items;

    int Id() const { return id; }

    // Raised when the step finishes; the controller subscribes directly.
    Platform::Event<> CompletedEvent;

    virtual bool Completed() const = 0;
    // The id of the step that follows; asked once the step has completed.
    virtual int GetNextId() const = 0;
    // Wires every flap for tapping, in list order.
    virtual void Activate();
    // Unwires every flap; markers and the completion mark stay as they are.
    virtual void Deactivate();
    // Marks the step complete; only a rotate step counts the mark.
    virtual void Complete();

protected:
    bool AllItemsFolded() const;
    bool _completed = false;
};

// Complete when every one of its flaps is folded; a fold that takes several taps.
class StepAllFolded : public Step {
public:
    int nextId = 0;
    // Entry i is the marker of items[i]; one per item.
    std::vector<Platform::Ref<Platform::GameObject>> dashedLines;

    bool Completed() const override;
    int GetNextId() const override { return nextId; }
    void Activate() override;
    void Awake() override;

private:
    void OnItemFolded();
};

// Complete as soon as any one of its flaps is folded; the folded flap chooses the next step.
class StepAnyFolded : public Step {
public:
    // Entry i is the next step when items[i] was folded; one per item.
    std::vector<int> nextIds;
    std::vector<Platform::Ref<Platform::GameObject>> dashedLines;

    bool Completed() const override;
    // nextIds at the first folded item; an argument error when no item is folded or nextIds is short.
    int GetNextId() const override;
    void Activate() override;
    void Awake() override;

private:
    void OnItemFolded();
};

// Turns the sheet: folds all its flaps by itself the moment it becomes current, is complete when all
// are folded (or when another rotate step has marked it), and once the last of its animations has
// ended raises CompletedEvent, once, and then marks its dependency complete.
class StepRotate : public Step {
public:
    int nextId = 0;
    Platform::Ref<Step> dependency; // required

    bool Completed() const override { return AllItemsFolded() || _completed; }
    int GetNextId() const override { return nextId; }
    void Activate() override;

private:
    void OnItemFolded();

    // Per item: its fold animation has ended (or it was folded before the step began).
    std::vector<bool> _finished;
    bool _raised = false;
};

} // namespace Gameplay::Folding
