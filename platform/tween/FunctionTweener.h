#pragma once

#include "platform/tween/Tweener.h"

#include <functional>

namespace Platform {

// A tween of any value reached through a getter and a setter. It knows no target: link it (SetLink) to
// the object its functions use, so that it dies with that object.
template <class T>
class FunctionTweener final : public Tweener<T> {
public:
    FunctionTweener(std::function<T()> getter, std::function<void(T)> setter, const T& endValue,
                    double seconds)
        : Tweener<T>(endValue, seconds), _getter(std::move(getter)), _setter(std::move(setter)) {
        if (!_getter) {
            throw ArgumentNullException("getter");
        }
        if (!_setter) {
            throw ArgumentNullException("setter");
        }
    }

protected:
    T Read() const override { return _getter(); }
    void Write(const T& value) override { _setter(value); }
    void ReleaseCallbacks() override {
        Tweener<T>::ReleaseCallbacks();
        _getter = nullptr;
        _setter = nullptr;
    }

private:
    std::function<T()> _getter;
    std::function<void(T)> _setter;
};

} // namespace Platform
