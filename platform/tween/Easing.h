#pragma once

#include "platform/tween/Ease.h"

#include <limits>
#include <string_view>

namespace Platform {

// The easing curves as functions of normalised time: Evaluate(ease, 0) is 0 and Evaluate(ease, 1) is 1
// (the flash family ends at 0 after an even number of strokes). Back and elastic curves overshoot.
//
// Parameters, NaN meaning "the curve's own default":
// - Back: amplitude is the overshoot (default 1.70158, about 10 %).
// - Elastic: amplitude (default 1, at least 1) and period as a fraction of the duration (default 0.3;
//   0.45 for in-out).
// - Flash: amplitude is the number of strokes (a whole number, default 3); period in [-1, 1] weights
//   the strokes back towards the start: 0 makes every one full, towards 1 the later ones grow shallower,
//   towards -1 the earlier ones.
class Easing {
public:
    static constexpr float DefaultParameter = std::numeric_limits<float>::quiet_NaN();

    static double Evaluate(Ease ease, double t, float amplitude = DefaultParameter,
                           float period = DefaultParameter);

    // The project-wide ease of every tween built without SetEase.
    static Ease Default() { return _default; }
    static void SetDefault(Ease ease) { _default = ease; }

    // Designer data names eases as the enumerators are spelled ("InOutSine"); case does not matter.
    static std::string_view Name(Ease ease);
    static bool Parse(std::string_view name, Ease& ease);

    static constexpr int Count = int(Ease::InOutFlash) + 1;

private:
    static inline Ease _default = Ease::OutQuad;
};

} // namespace Platform
