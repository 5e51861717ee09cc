/*
 * Forwards pointer presses and releases as events without arguments, and uses the collider's
 * enabled flag as its only interactable state, so there is no second flag to keep in step.
 */
#include "gameplay/folding/ClickTrigger.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

using namespace Platform;

void ClickTrigger::Awake() {
    _collider = GetComponent<Collider>();
}

bool ClickTrigger::Interactable() const {
    return _collider->enabled();
}

void ClickTrigger::SetInteractable(bool interactable) {
    _collider->SetEnabled(interactable);
}

void ClickTrigger::OnPointerDown(PointerEventData& /*eventData*/) {
    Log::Info("Down");
    MouseDownEvent.Invoke();
}

void ClickTrigger::OnPointerUp(PointerEventData& /*eventData*/) {
    Log::Info("Up");
    MouseUpEvent.Invoke();
}
