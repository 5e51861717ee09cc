/*
 * Maps a time fraction t to a progress fraction for a given ease, and converts eases to and from
 * their names. Evaluate settles both ends first, then picks a formula by ease; the bounce, elastic
 * and flash families have helpers of their own. Progress may leave the range 0 to 1 on the way, as
 * back and elastic curves do. Amplitude and period mean something different to each family, and
 * NaN in either asks for that family's default. There is no shared mutable state.
 */
#include "platform/tween/Easing.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <numbers>

namespace Platform {

namespace {

constexpr double Pi = std::numbers::pi;
constexpr double BackOvershoot = 1.70158;
constexpr double ElasticPeriod = 0.3;
constexpr double ElasticInOutPeriod = 0.45;
constexpr int DefaultFlashStrokes = 3;

// Indexed by the value of Ease, so the order must match the enum; Name and Parse both rely on it.
constexpr std::array<std::string_view, Easing::Count> Names = {
    "Linear",    "InSine",     "OutSine",     "InOutSine",    "InQuad",    "OutQuad",    "InOutQuad",
    "InCubic",   "OutCubic",   "InOutCubic",  "InQuart",      "OutQuart",  "InOutQuart", "InQuint",
    "OutQuint",  "InOutQuint", "InExpo",      "OutExpo",      "InOutExpo", "InCirc",     "OutCirc",
    "InOutCirc", "InElastic",  "OutElastic",  "InOutElastic", "InBack",    "OutBack",    "InOutBack",
    "InBounce",  "OutBounce",  "InOutBounce", "Flash",        "InFlash",   "OutFlash",   "InOutFlash",
};

double Or(float value, double fallback) {
    return std::isnan(value) ? fallback : double(value);
}

// Four parabolas of the same steepness, each moved to its own low point and raised so that they
// join. Since 7.5625 is 2.75 squared, the first reaches exactly 1 at t = 1 / 2.75. At t = 0.5 the
// second applies: 0.015625 + 0.75 = 0.765625.
double OutBounce(double t) {
    constexpr double n = 7.5625;
    constexpr double d = 2.75;
    if (t < 1 / d) {
        return n * t * t;
    }
    if (t < 2 / d) {
        t -= 1.5 / d;
        return n * t * t + 0.75;
    }
    if (t < 2.5 / d) {
        t -= 2.25 / d;
        return n * t * t + 0.9375;
    }
    t -= 2.625 / d;
    return n * t * t + 0.984375;
}

// Elastic curves of amplitude a (at least 1) and period p, as fractions of the duration.
double ElasticShift(double& a, double p) {
    // asin needs an argument of at most 1. The amplitude is a reference, so the caller's formula
    // uses the raised value too.
    if (a < 1) {
        a = 1;
    }
    // This phase shift makes the sine equal -1 / a at the curve's fixed end, so the curve meets 0
    // or 1 there whatever the amplitude. With a = 1 it is a quarter period: 0.075 for a period of
    // 0.3.
    return p / (2 * Pi) * std::asin(1 / a);
}

double InElastic(double t, double a, double p) {
    double s = ElasticShift(a, p);
    t -= 1;
    return -(a * std::pow(2.0, 10 * t) * std::sin((t - s) * 2 * Pi / p));
}

double OutElastic(double t, double a, double p) {
    double s = ElasticShift(a, p);
    return a * std::pow(2.0, -10 * t) * std::sin((t - s) * 2 * Pi / p) + 1;
}

double InOutElastic(double t, double a, double p) {
    double s = ElasticShift(a, p);
    // Time now runs from -1 to 1, and both halves give 0.5 at 0, so they join in the middle.
    t = 2 * t - 1;
    if (t < 0) {
        return -0.5 * a * std::pow(2.0, 10 * t) * std::sin((t - s) * 2 * Pi / p);
    }
    return 0.5 * a * std::pow(2.0, -10 * t) * std::sin((t - s) * 2 * Pi / p) + 1;
}

// Strokes of the flash family: stroke k (from 0) rises to 1 when k is even and falls back when it is odd.
// A fall reaches down by its depth; `shape` eases the motion inside each stroke.
class FlashStrokes {
public:
    // The amplitude is rounded to a whole number of strokes, at least one. The period serves as a
    // weighting from -1 to 1, where 0 gives all falls full depth.
    FlashStrokes(float amplitude, float period)
        : _count(std::max(1, int(std::lround(Or(amplitude, DefaultFlashStrokes))))),
          _weighting(std::clamp(Or(period, 0), -1.0, 1.0)) {}

    double At(double t, double (*shape)(double)) const {
        const double scaled = t * _count;
        // The product can round up to the stroke count when t is just below 1; the minimum keeps
        // it in the last stroke. With 3 strokes, t = 0.5 gives 1.5: stroke 1, half done.
        const int k = std::min(int(scaled), _count - 1);
        return Stroke(k, shape(scaled - k));
    }
    double End() const { return Stroke(_count - 1, 1); }

private:
    // A positive weighting makes later falls shallower, a negative one earlier falls. With 5
    // strokes and weighting 1, strokes 1 and 3 fall by 0.75 and 0.25; with -1 it is the other way
    // round.
    double Depth(int k) const {
        double progress = _count > 1 ? double(k) / double(_count - 1) : 0.0;
        double weight = _weighting >= 0 ? 1 - _weighting * progress : 1 + _weighting * (1 - progress);
        return std::clamp(weight, 0.0, 1.0);
    }
    double Stroke(int k, double u) const {
        if (k % 2 == 0) {
            // A rise starts where the fall before it ended, which keeps the value continuous.
            // After a fall of 0.75 it goes from 0.25 back to 1.
            double low = k == 0 ? 0.0 : 1 - Depth(k - 1);
            return low + (1 - low) * u;
        }
        return 1 - Depth(k) * u;
    }

    int _count;
    double _weighting;
};

// The shapes must map 0 to 0 and 1 to 1, or the strokes would no longer join.
double LinearShape(double u) {
    return u;
}
double InShape(double u) {
    return u * u;
}
double OutShape(double u) {
    return u * (2 - u);
}
double InOutShape(double u) {
    return u < 0.5 ? 2 * u * u : 1 - 2 * (1 - u) * (1 - u);
}

bool IsFlash(Ease ease) {
    // Relies on the flash eases being the last in the enum.
    return ease >= Ease::Flash;
}

} // namespace

double Easing::Evaluate(Ease ease, double t, float amplitude, float period) {
    // The ends are returned exactly, which some formulas would miss: InExpo at 0 would give 2^-10.
    // A flash with an even stroke count and no weighting ends at 0, so it cannot share the 1
    // below.
    if (t <= 0) {
        return 0;
    }
    if (t >= 1) {
        return IsFlash(ease) ? FlashStrokes(amplitude, period).End() : 1;
    }
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InSine:
        return 1 - std::cos(t * Pi / 2);
    case Ease::OutSine:
        return std::sin(t * Pi / 2);
    case Ease::InOutSine:
        return -(std::cos(Pi * t) - 1) / 2;
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return t * (2 - t);
    case Ease::InOutQuad:
        return t < 0.5 ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    case Ease::InCubic:
        return t * t * t;
    case Ease::OutCubic:
        return 1 - std::pow(1 - t, 3);
    case Ease::InOutCubic:
        return t < 0.5 ? 4 * t * t * t : 1 - std::pow(2 - 2 * t, 3) / 2;
    case Ease::InQuart:
        return std::pow(t, 4);
    case Ease::OutQuart:
        return 1 - std::pow(1 - t, 4);
    case Ease::InOutQuart:
        return t < 0.5 ? 8 * std::pow(t, 4) : 1 - std::pow(2 - 2 * t, 4) / 2;
    case Ease::InQuint:
        return std::pow(t, 5);
    case Ease::OutQuint:
        return 1 - std::pow(1 - t, 5);
    case Ease::InOutQuint:
        return t < 0.5 ? 16 * std::pow(t, 5) : 1 - std::pow(2 - 2 * t, 5) / 2;
    case Ease::InExpo:
        return std::pow(2.0, 10 * t - 10);
    case Ease::OutExpo:
        return 1 - std::pow(2.0, -10 * t);
    case Ease::InOutExpo:
        return t < 0.5 ? std::pow(2.0, 20 * t - 10) / 2 : (2 - std::pow(2.0, 10 - 20 * t)) / 2;
    case Ease::InCirc:
        return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc:
        return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc:
        return t < 0.5 ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (std::sqrt(1 - std::pow(2 - 2 * t, 2)) + 1) / 2;
    case Ease::InElastic:
        return InElastic(t, Or(amplitude, 1), Or(period, ElasticPeriod));
    case Ease::OutElastic:
        return OutElastic(t, Or(amplitude, 1), Or(period, ElasticPeriod));
    case Ease::InOutElastic:
        return InOutElastic(t, Or(amplitude, 1), Or(period, ElasticInOutPeriod));
    case Ease::InBack: {
        double s = Or(amplitude, BackOvershoot);
        // Negative at first: with the default overshoot it dips to about -0.1 before moving
        // forward.
        return t * t * ((s + 1) * t - s);
    }
    case Ease::OutBack: {
        double s = Or(amplitude, BackOvershoot);
        double u = t - 1;
        return u * u * ((s + 1) * u + s) + 1;
    }
    case Ease::InOutBack: {
        // Each half is scaled by 1/2, so the overshoot is enlarged to keep the default dip at
        // about 0.1.
        double s = Or(amplitude, BackOvershoot) * 1.525;
        double u = 2 * t;
        if (u < 1) {
            return u * u * ((s + 1) * u - s) / 2;
        }
        u -= 2;
        return (u * u * ((s + 1) * u + s) + 2) / 2;
    }
    case Ease::InBounce:
        // The In curve is the Out curve turned around in both time and value; InOutBounce joins
        // half-size copies of the two at 0.5.
        return 1 - OutBounce(1 - t);
    case Ease::OutBounce:
        return OutBounce(t);
    case Ease::InOutBounce:
        return t < 0.5 ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    case Ease::Flash:
        return FlashStrokes(amplitude, period).At(t, LinearShape);
    case Ease::InFlash:
        return FlashStrokes(amplitude, period).At(t, InShape);
    case Ease::OutFlash:
        return FlashStrokes(amplitude, period).At(t, OutShape);
    case Ease::InOutFlash:
        return FlashStrokes(amplitude, period).At(t, InOutShape);
    }
    return t;
}

std::string_view Easing::Name(Ease ease) {
    int index = int(ease);
    return index >= 0 && index < Count ? Names[size_t(index)] : std::string_view("Linear");
}

// Compares whole names without regard to case, so "outquad" finds OutQuad. On failure `ease` keeps
// the value it had.
bool Easing::Parse(std::string_view name, Ease& ease) {
    auto same = [](std::string_view a, std::string_view b) {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
                   return std::tolower(static_cast<unsigned char>(x)) ==
                          std::tolower(static_cast<unsigned char>(y));
               });
    };
    for (int i = 0; i < Count; ++i) {
        if (same(name, Names[size_t(i)])) {
            ease = Ease(i);
            return true;
        }
    }
    return false;
}

} // namespace Platform
