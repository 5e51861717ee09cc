/*
 * Holds a value within a range and maps it both ways: pointer position to value, and value to the
 * fill's right anchor. Presses and drags pass through FollowPointer and SetNormalizedValue to Set,
 * which constrains, stores, redraws the fill and then raises the event. Changing the range or the
 * whole-number mode sends the present value down the same path.
 */
#include "platform/ui/Slider.h"

#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace Platform {

float Slider::Constrained(float value) const {
    // std::clamp needs low <= high, which fails while a caller has set a minimum above the
    // maximum. Rounding last cannot leave the range, since whole-number mode rounds both ends too.
    float low = std::min(_minValue, _maxValue);
    float high = std::max(_minValue, _maxValue);
    value = std::clamp(value, low, high);
    return _wholeNumbers ? std::round(value) : value;
}

void Slider::SetFillRect(RectTransform* fill) {
    _fillRect = fill;
    UpdateFill();
}

void Slider::UpdateFill() {
    if (RectTransform* fill = _fillRect.Get()) {
        fill->SetAnchorMin({0, fill->anchorMin().y});
        fill->SetAnchorMax({std::clamp(normalizedValue(), 0.0f, 1.0f), fill->anchorMax().y});
    }
}

void Slider::Set(float value, bool notify) {
    float constrained = Constrained(value);
    // With 5 in 0 to 10, raising the maximum to 20 keeps the value and raises no event, yet the
    // fill drops from 0.5 to 0.25.
    if (constrained == _value) {
        UpdateFill(); // the range may have moved under the same value
        return;
    }
    _value = constrained;
    UpdateFill();
    if (notify) {
        onValueChanged.Invoke(_value);
    }
}

void Slider::SetMinValue(float minValue) {
    _minValue = _wholeNumbers ? std::round(minValue) : minValue;
    Set(_value, true);
}

void Slider::SetMaxValue(float maxValue) {
    _maxValue = _wholeNumbers ? std::round(maxValue) : maxValue;
    Set(_value, true);
}

void Slider::SetWholeNumbers(bool wholeNumbers) {
    _wholeNumbers = wholeNumbers;
    if (wholeNumbers) {
        _minValue = std::round(_minValue);
        _maxValue = std::round(_maxValue);
    }
    Set(_value, true);
}

float Slider::normalizedValue() const {
    float range = _maxValue - _minValue;
    // An empty range counts as 0 instead of dividing by zero.
    return range == 0 ? 0.0f : (_value - _minValue) / range;
}

void Slider::SetNormalizedValue(float fraction) {
    SetValue(_minValue + (_maxValue - _minValue) * std::clamp(fraction, 0.0f, 1.0f));
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    Selectable::OnPointerDown(eventData);
    if (IsInteractable()) {
        FollowPointer(eventData.position);
    }
}

void Slider::OnInitializePotentialDrag(PointerEventData& eventData) {
    // The bar follows the finger from the first movement.
    eventData.useDragThreshold = false;
}

void Slider::OnDrag(PointerEventData& eventData) {
    if (IsInteractable()) {
        FollowPointer(eventData.position);
    }
}

void Slider::FollowPointer(const Vector2& position) {
    RectTransform* rect = rectTransform();
    if (rect == nullptr) {
        return;
    }
    const Rect& area = rect->screenRect();
    if (area.width > 0) {
        // For an area starting at x 100 and 400 wide, a pointer at 200 gives 0.25; positions
        // beyond either end are clamped by SetNormalizedValue.
        SetNormalizedValue((position.x - area.x) / area.width);
    }
}

} // namespace Platform
