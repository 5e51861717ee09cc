#pragma once

#include "platform/engine/Awaiters.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scheduler.h"
#include "platform/engine/TypeName.h"

#include <coroutine>
#include <exception>
#include <utility>

namespace Platform {

class Component;

// A routine: a coroutine started by Component::StartCoroutine that waits with co_await
// (WaitForSeconds, NextFrame, WaitUntil, a Task, or another Routine) and resumes after Update.
// It stops when its owner's object is deactivated or destroyed, or when stopped by its handle.
// An error that escapes it is logged and ends it.
class [[nodiscard]] Routine {
public:
    struct promise_type : CoroutinePromiseBase {
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept {
            Log::Error("Unhandled exception in a routine: {}", DescribeException(std::current_exception()));
        }
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Release();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    ~Routine() { Release(); }

    // Hands the frame over to whoever runs it.
    std::coroutine_handle<promise_type> Detach() { return std::exchange(_handle, {}); }

    // co_await otherRoutine: runs it as a child with the same owner and resumes when it ends.
    bool await_ready() const noexcept { return !_handle; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> parent);
    void await_resume() const noexcept {}

private:
    explicit Routine(std::coroutine_handle<promise_type> handle) : _handle(handle) {}
    void Release() {
        if (_handle) {
            _handle.destroy();
            _handle = {};
        }
    }

    std::coroutine_handle<promise_type> _handle;
};

// Identifies a started routine, for StopCoroutine.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(uint64_t id) : _id(id) {}
    uint64_t id() const { return _id; }
    bool IsRunning() const { return _id != 0 && CurrentScheduler().IsRunning(_id); }
    explicit operator bool() const { return _id != 0; }

private:
    uint64_t _id = 0;
};

template <class P>
void Routine::await_suspend(std::coroutine_handle<P> parent) {
    auto& scheduler = CurrentScheduler();
    Component* owner = nullptr;
    if (parent.promise().fiber != nullptr && parent.promise().fiber->hasOwner) {
        owner = parent.promise().fiber->owner.Get();
    }
    auto child = Detach();
    uint64_t id = scheduler.Start(child, child.promise(), owner);
    auto done = scheduler.DoneFlag(id);
    WaitCondition wait;
    wait.kind = WaitCondition::Kind::Predicate;
    wait.ready = [done] { return done == nullptr || *done; };
    scheduler.Park(parent, parent.promise(), std::move(wait));
}

} // namespace Platform
