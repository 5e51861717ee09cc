#pragma once

#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace Platform {

// A value between a minimum and a maximum, shown as a bar. The value always lies within the range (and
// is a whole number when `wholeNumbers` is set); changing the range moves it inside. `onValueChanged`
// is raised whenever the value changes, except through SetValueWithoutNotify. While interactable, a
// press or a drag on the slider sets the value from the pointer's position across its rectangle, left
// (minimum) to right (maximum).
class Slider : public Selectable, public IInitializePotentialDragHandler, public IDragHandler {
public:
    Event<float> onValueChanged;

    float value() const { return _value; }
    void SetValue(float value) { Set(value, true); }
    void SetValueWithoutNotify(float value) { Set(value, false); }
    float minValue() const { return _minValue; }
    void SetMinValue(float minValue);
    float maxValue() const { return _maxValue; }
    void SetMaxValue(float maxValue);
    bool wholeNumbers() const { return _wholeNumbers; }
    void SetWholeNumbers(bool wholeNumbers);
    // The bar's fill: its horizontal anchors follow the value, from the left end to the value's fraction.
    RectTransform* fillRect() const { return _fillRect.Get(); }
    void SetFillRect(RectTransform* fill);
    // The value as a fraction of the range, 0 to 1.
    float normalizedValue() const;
    void SetNormalizedValue(float fraction);

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerClick(PointerEventData&) override {}
    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;

private:
    float Constrained(float value) const;
    void Set(float value, bool notify);
    void FollowPointer(const Vector2& position);
    void UpdateFill();

    Ref<RectTransform> _fillRect;
    float _minValue = 0;
    float _maxValue = 1;
    float _value = 0;
    bool _wholeNumbers = false;
};

} // namespace Platform
