/*
 * Wraps the setters of Tween so that a chain keeps the concrete kind. Each method hides the
 * non-virtual one of the same name, lets the base do the work and returns a new handle to the same
 * object. A call through a TweenPtr<Tween> bypasses these wrappers, with the same effect but the
 * base handle type.
 */
#pragma once

#include "platform/tween/Tween.h"

namespace Platform {

// The fluent settings of Tween, returning the concrete kind so that chains keep their type:
// `Sequence::Create()->SetLoops(-1, LoopType::Yoyo)->Append(...)`.
template <class Self>
class TweenSettings : public Tween {
public:
    TweenPtr<Self> SetLoops(int loops, LoopType type = LoopType::Restart) {
        Tween::SetLoops(loops, type);
        return Me();
    }
    TweenPtr<Self> SetDelay(double seconds) {
        Tween::SetDelay(seconds);
        return Me();
    }
    TweenPtr<Self> SetLink(Object* owner) {
        Tween::SetLink(owner);
        return Me();
    }
    TweenPtr<Self> OnStart(std::function<void()> callback) {
        Tween::OnStart(std::move(callback));
        return Me();
    }
    TweenPtr<Self> OnUpdate(std::function<void()> callback) {
        Tween::OnUpdate(std::move(callback));
        return Me();
    }
    TweenPtr<Self> OnStepComplete(std::function<void()> callback) {
        Tween::OnStepComplete(std::move(callback));
        return Me();
    }
    TweenPtr<Self> OnComplete(std::function<void()> callback) {
        Tween::OnComplete(std::move(callback));
        return Me();
    }
    TweenPtr<Self> OnKill(std::function<void()> callback) {
        Tween::OnKill(std::move(callback));
        return Me();
    }

protected:
    using Tween::Tween;

private:
    // The cast holds only if Self itself derives from TweenSettings<Self>. A handle must already
    // own the tween: at a count of zero, dropping the returned handle would delete it.
    TweenPtr<Self> Me() { return static_cast<Self*>(this); }
};

} // namespace Platform
