/*
 * Folds one flap by tween when a trigger is released. Activate subscribes Fold to the triggers and
 * hangs the children on the flap; Fold then unsubscribes, settles the parents and plays move and
 * rotation together. The end callback frees the shared animation flag and raises FoldedEvent,
 * which the steps listen to.
 */
#include "gameplay/folding/FoldableItem.h"

#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/tween/Tweens.h"

using namespace Platform;

void FoldableItem::Awake() {
    _initialParent = transform().parent();
}

void FoldableItem::Activate(bool active) {
    for (const auto& trigger : triggers) {
        if (active) {
            trigger->MouseUpEvent.Add(this, &FoldableItem::Fold);
        } else {
            trigger->MouseUpEvent.Remove(this, &FoldableItem::Fold);
        }
    }
    if (active) {
        for (const auto& child : children) {
            child->SetParent(transform());
        }
    }
    if (ClickTrigger* trigger = clickTrigger.Get()) {
        trigger->SetInteractable(active);
    }
    if (GameObject* line = dashedLine.Get()) {
        line->SetActive(active);
    }
}

void FoldableItem::Fold() {
    if (_folded || _foldManager->IsAnimation()) {
        return;
    }
    _audioManager->Vibrate(true);
    _folded = true;
    Activate(false);
    // The flap may hang on another flap, while its end pose is local to the initial parent, so it
    // goes home first. That also sends the children home, hence they are attached again below.
    ResetParent();
    for (const auto& child : children) {
        child->SetParent(transform());
    }
    Log::Info("{} {} {}", endPosition.x, endPosition.y, endPosition.z);

    _sequence = Sequence::Create();
    _sequence->Append(Tweens::LocalMove(transform(), endPosition, duration, false));
    if (isBug) {
        _sequence->Join(Tweens::LocalRotateQuaternion(transform(), Math::Euler(endRotation), duration));
    } else {
        _sequence->Join(Tweens::LocalRotate(transform(), endRotation, duration));
    }
    _sequence->AppendCallback([this] {
        // Cleared before the event: a listener may start the next step at once, and a rotate
        // step's Fold calls would be ignored while the flag is up.
        _foldManager->SetIsAnimation(false);
        FoldedEvent.Invoke();
        for (const auto& trigger : triggers) {
            if (ClickTrigger* alive = trigger.Get()) {
                alive->MouseUpEvent.Remove(this, &FoldableItem::Fold);
            }
        }
    });
    _sequence->OnStart([this] { _foldManager->SetIsAnimation(true); });
    _sequence->SetLink(this);
}

void FoldableItem::SetParent(Transform& parent) {
    transform().SetParent(&parent, true);
    for (const auto& collider : colliders) {
        collider->SetEnabled(false);
    }
}

void FoldableItem::ResetParent() {
    transform().SetParent(_initialParent.Get(), true);
    for (const auto& collider : colliders) {
        collider->SetEnabled(true);
    }
    for (const auto& child : children) {
        child->ResetParent();
    }
}
