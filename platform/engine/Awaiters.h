#pragma once

#include "platform/engine/Scheduler.h"

#include <cmath>
#include <coroutine>
#include <functional>

namespace Platform {

// co_await WaitForSeconds(s): resumes on the first frame at which s seconds of game time have passed.
struct WaitForSeconds {
    double seconds;
    explicit WaitForSeconds(double duration) : seconds(duration) {}

    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> handle) {
        auto& scheduler = CurrentScheduler();
        WaitCondition wait;
        wait.kind = WaitCondition::Kind::Time;
        wait.wakeTicks = scheduler.timeTicks() + static_cast<int64_t>(std::llround(seconds * 1e6));
        scheduler.Park(handle, handle.promise(), std::move(wait));
    }
    void await_resume() const noexcept {}
};

// The engine's name for an awaitable delay in asynchronous methods; game time, like WaitForSeconds.
using Delay = WaitForSeconds;

// co_await NextFrame(): resumes in the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> handle) {
        auto& scheduler = CurrentScheduler();
        WaitCondition wait;
        wait.kind = WaitCondition::Kind::Frame;
        wait.afterFrame = scheduler.frame();
        scheduler.Park(handle, handle.promise(), std::move(wait));
    }
    void await_resume() const noexcept {}
};

// co_await WaitUntil(predicate): resumes on the first frame (this one included) at which it holds.
struct WaitUntil {
    std::function<bool()> predicate;
    explicit WaitUntil(std::function<bool()> condition) : predicate(std::move(condition)) {}

    bool await_ready() const { return predicate(); }
    template <class P>
    void await_suspend(std::coroutine_handle<P> handle) {
        WaitCondition wait;
        wait.kind = WaitCondition::Kind::Predicate;
        wait.ready = predicate;
        CurrentScheduler().Park(handle, handle.promise(), std::move(wait));
    }
    void await_resume() const noexcept {}
};

} // namespace Platform
