#pragma once

#include "platform/engine/Component.h"

namespace Platform {

// A value between a minimum and a maximum, shown as a bar. The value always lies within the range (and
// is a whole number when `wholeNumbers` is set); changing the range moves it inside.
class Slider : public Component {
public:
    Slider() { SetReceivesUpdates(false); }

    float value() const { return _value; }
    void SetValue(float value);
    float minValue() const { return _minValue; }
    void SetMinValue(float minValue);
    float maxValue() const { return _maxValue; }
    void SetMaxValue(float maxValue);
    bool wholeNumbers() const { return _wholeNumbers; }
    void SetWholeNumbers(bool wholeNumbers);
    // The value as a fraction of the range, 0 to 1.
    float normalizedValue() const;

private:
    float Constrained(float value) const;

    float _minValue = 0;
    float _maxValue = 1;
    float _value = 0;
    bool _wholeNumbers = false;
};

} // namespace Platform
