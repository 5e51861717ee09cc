/*
 * Changes the state through Set, which consults the group before switching off and informs it
 * after switching on.
 */
#include "platform/ui/Toggle.h"

#include "platform/ui/ToggleGroup.h"

namespace Platform {

void Toggle::Set(bool isOn, bool notify) {
    if (isOn == _isOn) {
        return;
    }
    ToggleGroup* group = _group.Get();
    if (group != nullptr && !isOn && !group->allowSwitchOff() && group->isActiveAndEnabled()) {
        // The last toggle on in a group that needs one stays on.
        if (group->OnCount() <= 1) {
            return;
        }
    }
    // Stored before the group is told: the others are switched off through Set too, and with this
    // one already counted OnCount is 2, so the last-one rule lets them go. Their events come
    // before this toggle's own.
    _isOn = isOn;
    if (group != nullptr && isOn) {
        group->NotifyToggleOn(*this, notify);
    }
    if (notify) {
        onValueChanged.Invoke(_isOn);
    }
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = _group.Get()) {
        old->UnregisterToggle(*this);
    }
    _group = group;
    if (group != nullptr) {
        group->RegisterToggle(*this);
        if (_isOn) {
            group->NotifyToggleOn(*this, true);
        }
    }
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) {
        SetIsOn(!_isOn);
    }
}

void Toggle::OnDestroy() {
    if (ToggleGroup* group = _group.Get()) {
        group->UnregisterToggle(*this);
    }
}

} // namespace Platform
