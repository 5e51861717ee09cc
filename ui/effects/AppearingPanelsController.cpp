/*
 * Listens to one tab toggle and passes each change on to the listed panels, skipping empty
 * entries.
 */
#include "ui/effects/AppearingPanelsController.h"

namespace UI {
using namespace Platform;

void AppearingPanelsController::Awake() {
    if (targetPageIndex < 0 || size_t(targetPageIndex) >= menuItems.size() || !menuItems[targetPageIndex]) {
        return;
    }
    // Kept so that OnDestroy removes the listener, which captures `this`, from this same toggle
    // even if the public fields change later.
    _watched = menuItems[targetPageIndex];
    _token = _watched->onValueChanged.Add([this](bool isOn) { OnTargetToggleChanged(isOn); });
}

void AppearingPanelsController::OnDestroy() {
    if (_watched) {
        _watched->onValueChanged.Remove(_token);
    }
}

void AppearingPanelsController::OnTargetToggleChanged(bool isOn) {
    for (const auto& panel : panelAnimations) {
        if (!panel) {
            continue;
        }
        if (isOn) {
            panel->Appear();
        } else {
            panel->Disappear();
        }
    }
}

} // namespace UI
