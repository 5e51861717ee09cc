/*
 * Awake records the line's resting widths and colours once, and each Update works out the drawn
 * look afresh from those records and the elapsed time, so rounding never builds up in the line
 * itself. OnEnable only rewinds the clock.
 */
#include "ui/effects/LinePulse.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/render/LineRenderer.h"

#include <cmath>

namespace UI {
using namespace Platform;

namespace {

// Moves each channel the given share of its remaining way to 1 and keeps the alpha: 0.5 with
// amount 0.6 becomes 0.8.
Color TowardsWhite(const Color& color, float amount) {
    return {color.r + (1 - color.r) * amount, color.g + (1 - color.g) * amount,
            color.b + (1 - color.b) * amount, color.a};
}

} // namespace

void LinePulse::Awake() {
    _line = GetComponent<LineRenderer>();
    if (_line != nullptr) {
        _startWidth = _line->startWidth;
        _endWidth = _line->endWidth;
        _startColor = _line->startColor;
        _endColor = _line->endColor;
    }
}

void LinePulse::OnEnable() {
    _time = 0; // every marker shown starts its swell from rest
}

void LinePulse::Update() {
    // A period of zero would divide by zero in the swell below.
    if (_line == nullptr || period <= 0) {
        return;
    }
    _time += Time::deltaTime();
    // 0 at rest, 1 at the top of a swell, eased in and out.
    float swell = 0.5f - 0.5f * std::cos(_time / period * 360 * Math::Deg2Rad);
    float width = 1 + (widthScale - 1) * swell;
    _line->startWidth = _startWidth * width;
    _line->endWidth = _endWidth * width;
    _line->startColor = TowardsWhite(_startColor, glow * swell);
    _line->endColor = TowardsWhite(_endColor, glow * swell);
}

} // namespace UI
