/*
 * Shows a toggle's state through anchors alone. Awake takes the parents of the two rectangles as
 * tracks, draws the current state and subscribes; from then on each change runs UpdateVisual,
 * which sets the fill at once and tweens the handle. OnDestroy removes the handler, because it
 * captures this.
 */
#include "core/ui/ToggleSwitch.h"

#include "platform/tween/Tweens.h"

namespace Core::UI {
using namespace Platform;

namespace {

// Null when there is no parent or it is not a RectTransform; UpdateVisual then leaves that
// rectangle alone.
RectTransform* ParentRect(RectTransform* rect) {
    return rect == nullptr ? nullptr : dynamic_cast<RectTransform*>(rect->parent());
}

} // namespace

bool ToggleSwitch::DrivenRects::Drives(const RectTransform& rect) const {
    for (const auto& driven : _rects) {
        if (driven.Get() == &rect) {
            return true;
        }
    }
    return false;
}

void ToggleSwitch::UpdateVisual(bool isActive) {
    _tracker.Clear();
    RectTransform* fill = fillRect.Get();
    if (fill != nullptr && _fillContainerRect) {
        _tracker.Add(*fill);
        fill->SetAnchorMin({0, 0});
        fill->SetAnchorMax({1, 1});
    }
    RectTransform* handle = handleRect.Get();
    if (handle != nullptr && _handleContainerRect) {
        _tracker.Add(*handle);
        const float end = isActive ? 1.0f : 0.0f;
        const int coordinate = _axis == Axis::Horizontal ? 0 : 1;
        Vector2 anchorMin{0, 0}, anchorMax{1, 1};
        // Minimum and maximum meet on the sliding axis and span the track on the other: horizontal
        // and on gives (1, 0) and (1, 1).
        anchorMin[coordinate] = end;
        anchorMax[coordinate] = end;
        // A newer change takes over from a slide still under way.
        if (_handleMin) {
            // Both tweens are created together, so the test of _handleMin covers _handleMax.
            _handleMin->Kill();
            _handleMax->Kill();
        }
        _handleMin = Tweens::AnchorMin(*handle, anchorMin, transitionDuration);
        _handleMax = Tweens::AnchorMax(*handle, anchorMax, transitionDuration);
    }
}

void ToggleSwitch::Awake() {
    _fillContainerRect = ParentRect(fillRect.Get());
    _handleContainerRect = ParentRect(handleRect.Get());
    if (Toggle* target = toggle.Get()) {
        UpdateVisual(target->isOn());
        _changeToken = target->onValueChanged.Add([this](bool isOn) { UpdateVisual(isOn); });
    }
}

void ToggleSwitch::OnDestroy() {
    if (Toggle* target = toggle.Get()) {
        target->onValueChanged.Remove(_changeToken);
    }
}

} // namespace Core::UI
