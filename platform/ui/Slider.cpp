#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

namespace Platform {

float Slider::Constrained(float value) const {
    float low = std::min(_minValue, _maxValue);
    float high = std::max(_minValue, _maxValue);
    value = std::clamp(value, low, high);
    return _wholeNumbers ? std::round(value) : value;
}

void Slider::SetValue(float value) {
    _value = Constrained(value);
}

void Slider::SetMinValue(float minValue) {
    _minValue = _wholeNumbers ? std::round(minValue) : minValue;
    _value = Constrained(_value);
}

void Slider::SetMaxValue(float maxValue) {
    _maxValue = _wholeNumbers ? std::round(maxValue) : maxValue;
    _value = Constrained(_value);
}

void Slider::SetWholeNumbers(bool wholeNumbers) {
    _wholeNumbers = wholeNumbers;
    if (wholeNumbers) {
        _minValue = std::round(_minValue);
        _maxValue = std::round(_maxValue);
    }
    _value = Constrained(_value);
}

float Slider::normalizedValue() const {
    float range = _maxValue - _minValue;
    return range == 0 ? 0.0f : (_value - _minValue) / range;
}

} // namespace Platform
