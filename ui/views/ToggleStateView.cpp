/*
 * Applies the toggle's current state once and then on each change event; _watched keeps the toggle
 * subscribed to, so OnDestroy removes the token from that one even if `toggle` was reassigned
 * meanwhile.
 */
#include "ui/views/ToggleStateView.h"

namespace UI {
using namespace Platform;

void ToggleStateView::Show(bool isOn) {
    if (onView) {
        onView->SetActive(isOn);
    }
    if (offView) {
        offView->SetActive(!isOn);
    }
}

void ToggleStateView::Awake() {
    if (Toggle* target = toggle.Get()) {
        _watched = target;
        Show(target->isOn());
        _token = target->onValueChanged.Add([this](bool isOn) { Show(isOn); });
    }
}

void ToggleStateView::OnDestroy() {
    if (Toggle* target = _watched.Get()) {
        target->onValueChanged.Remove(_token);
    }
}

} // namespace UI
