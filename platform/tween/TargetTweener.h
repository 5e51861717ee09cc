#pragma once

#include "platform/tween/Tweener.h"

namespace Platform {

// A tween of a property of an engine object (a component or a material), read and written through two
// plain functions. The object is held by Ref: once it is destroyed the tween dies quietly.
template <class T>
class TargetTweener final : public Tweener<T> {
public:
    using Getter = T (*)(Object&);
    using Setter = void (*)(Object&, const T&);

    TargetTweener(Object& target, Getter getter, Setter setter, const T& endValue, double seconds)
        : Tweener<T>(endValue, seconds), _target(&target), _getter(getter), _setter(setter) {}

    Object* target() const { return _target.Get(); }

protected:
    T Read() const override { return _getter(*_target); }
    void Write(const T& value) override {
        if (Object* target = _target.Get()) {
            _setter(*target, value);
        }
    }
    bool TargetAlive() const override { return _target.Get() != nullptr; }

private:
    Ref<Object> _target;
    Getter _getter;
    Setter _setter;
};

} // namespace Platform
