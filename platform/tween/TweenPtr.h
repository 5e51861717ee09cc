#pragma once

#include "platform/engine/Exceptions.h"

#include <concepts>
#include <cstddef>
#include <utility>

namespace Platform {

// Shared handle to a tween or sequence (an intrusive count). The tween system holds one while the tween
// plays and game code holds others as long as it likes, so a handle never dangles: once its tween has
// completed or been killed, IsActive() reads false and every setting and control call through it does
// nothing. Settings return handles too, so a chain can be kept whole:
//     auto tween = Tweens::Move(transform(), target, 1)->SetEase(Ease::InOutSine)->OnComplete(...);
// Main thread only: the count is not atomic.
template <class T>
class TweenPtr {
public:
    TweenPtr() = default;
    TweenPtr(std::nullptr_t) {}
    TweenPtr(T* tween) : _tween(tween) { Acquire(); }
    TweenPtr(const TweenPtr& other) : _tween(other._tween) { Acquire(); }
    TweenPtr(TweenPtr&& other) noexcept : _tween(std::exchange(other._tween, nullptr)) {}
    template <class U>
    requires std::convertible_to<U*, T*> TweenPtr(const TweenPtr<U>& other) : _tween(other.Get()) {
        Acquire();
    }
    template <class U>
    requires std::convertible_to<U*, T*> TweenPtr(TweenPtr<U>&& other)
    noexcept : _tween(std::exchange(other._tween, nullptr)) {}
    ~TweenPtr() { Drop(); }

    TweenPtr& operator=(TweenPtr other) noexcept {
        std::swap(_tween, other._tween);
        return *this;
    }

    T* Get() const { return _tween; }
    // The tween; a null-reference error for an empty handle.
    T* operator->() const { return Checked(); }
    T& operator*() const { return *Checked(); }
    // Whether the handle holds a tween at all (alive or not; ask IsActive() for that).
    explicit operator bool() const { return _tween != nullptr; }
    void Reset() { TweenPtr().Swap(*this); }
    void Swap(TweenPtr& other) noexcept { std::swap(_tween, other._tween); }

    template <class U>
    friend bool operator==(const TweenPtr& a, const TweenPtr<U>& b) {
        return a.Get() == b.Get();
    }
    friend bool operator==(const TweenPtr& a, std::nullptr_t) { return a._tween == nullptr; }

private:
    template <class U>
    friend class TweenPtr;

    void Acquire() const {
        if (_tween != nullptr) {
            _tween->AcquireReference();
        }
    }
    void Drop() {
        T* tween = std::exchange(_tween, nullptr);
        if (tween != nullptr && tween->ReleaseReference()) {
            delete tween;
        }
    }
    T* Checked() const {
        if (_tween == nullptr) {
            throw NullReferenceException("The tween handle is empty.");
        }
        return _tween;
    }

    T* _tween = nullptr;
};

} // namespace Platform
