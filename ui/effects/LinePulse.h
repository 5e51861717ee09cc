#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace Platform {
class LineRenderer;
}

namespace UI {

// Makes a marker line glow: its width swells and its colour brightens towards white and back, over and
// over, so that the eye finds it. Needs a LineRenderer on the same object; its widths and colours when
// the pulse wakes are the resting look.
class LinePulse : public Platform::Component {
public:
    float period = 0.9f;     // seconds for one swell and back
    float widthScale = 1.8f; // the width at the top of a swell, as a multiple of the resting width
    float glow = 0.6f;       // how far the colour goes towards white at the top of a swell (0..1)

    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    Platform::LineRenderer* _line = nullptr;
    float _startWidth = 0;
    float _endWidth = 0;
    Platform::Color _startColor{1, 1, 1, 1};
    Platform::Color _endColor{1, 1, 1, 1};
    float _time = 0;
};

} // namespace UI
