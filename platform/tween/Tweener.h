#pragma once

#include "platform/tween/Easing.h"
#include "platform/tween/TweenSettings.h"
#include "platform/tween/TweenValue.h"

namespace Platform {

// A tween of one value from where it is when the tween starts to an end value, along an ease: float,
// int, Vector2, Vector3, Quaternion or Color. The start is read when the tween reaches its start (after
// its delay; inside a sequence, when the sequence reaches it), so a step that follows another one on the
// same value starts where that one ended. Kinds differ in how they read and write the value.
template <class T>
class Tweener : public TweenSettings<Tweener<T>> {
public:
    // The ease; without a call, the project-wide default (Easing::Default()). Parameters as in Easing.
    TweenPtr<Tweener> SetEase(Ease ease) {
        return SetEase(ease, Easing::DefaultParameter, Easing::DefaultParameter);
    }
    TweenPtr<Tweener> SetEase(Ease ease, float amplitude, float period = Easing::DefaultParameter) {
        _ease = ease;
        _amplitude = amplitude;
        _period = period;
        return TweenPtr<Tweener>(this);
    }
    // Rounds every written value (each component of a vector) to a whole number.
    TweenPtr<Tweener> SetSnapping(bool snapping = true) {
        _snapping = snapping;
        return TweenPtr<Tweener>(this);
    }

    Ease ease() const { return _ease; }
    bool snapping() const { return _snapping; }
    // The start is known once the tween has started.
    const T& startValue() const { return _start; }
    const T& endValue() const { return _end; }

protected:
    Tweener(const T& endValue, double seconds)
        : TweenSettings<Tweener<T>>(Tween::Ticks(seconds)), _end(endValue) {}

    virtual T Read() const = 0;
    virtual void Write(const T& value) = 0;
    // The value at eased progress `progress` (0 at the start, 1 at the end).
    virtual T ValueAt(double progress) const { return TweenValue<T>::Lerp(_start, _end, progress); }

    void Startup() override { _start = Read(); }
    void Apply(int64_t /*from*/, int64_t to) override {
        const int64_t duration = this->DurationTicks();
        const double progress =
            duration == 0 ? 1.0 : Easing::Evaluate(_ease, double(to) / double(duration), _amplitude, _period);
        Write(Snapped(ValueAt(progress)));
    }
    void ShowStart() override { Write(Snapped(ValueAt(0))); }

    T _start{};
    T _end;

private:
    T Snapped(const T& value) const { return _snapping ? TweenValue<T>::Snap(value) : value; }

    Ease _ease = Easing::Default();
    float _amplitude = Easing::DefaultParameter;
    float _period = Easing::DefaultParameter;
    bool _snapping = false;
};

} // namespace Platform
