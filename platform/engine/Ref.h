#pragma once

#include "platform/engine/Exceptions.h"
#include "platform/engine/Object.h"

#include <concepts>
#include <cstddef>

namespace Platform {

// The error of a Ref read while null: never set, or its object destroyed. Kept out of line, so that the
// check itself stays small enough to inline everywhere.
[[noreturn, gnu::cold]] void ThrowNullReference(bool neverSet);

// A checked, non-owning handle to an Object. It reads as null once its target has been destroyed (at
// the end of the frame in which Destroy was called). Anything kept across frames is held this way.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Reset(target); }
    template <class U>
    requires std::convertible_to<U*, T*> Ref(const Ref<U>& other)
        : _target(other._target), _slot(other._slot), _generation(other._generation) {}

    Ref& operator=(T* target) {
        Reset(target);
        return *this;
    }

    // The target, or null when it is gone.
    T* Get() const {
        return _target != nullptr && Object::_generations[_slot] == _generation ? _target : nullptr;
    }
    // The target; a null-reference error when it is gone.
    T& operator*() const { return *Checked(); }
    T* operator->() const { return Checked(); }
    explicit operator bool() const { return Get() != nullptr; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    void Reset(T* target) {
        _target = target;
        if (target != nullptr) {
            const Object* object = target;
            _slot = object->_slot;
            _generation = object->_generation;
        }
    }

    T* Checked() const {
        T* target = Get();
        if (target == nullptr) [[unlikely]] {
            ThrowNullReference(_target == nullptr);
        }
        return target;
    }

    T* _target = nullptr;
    uint32_t _slot = 0;
    uint32_t _generation = 0;

    template <class U>
    friend class Ref;
};

} // namespace Platform
