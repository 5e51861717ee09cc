#pragma once

#include "platform/engine/Ref.h"

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace Platform {

class Component;

// What a suspended routine or task waits for.
struct WaitCondition {
    enum class Kind { Frame, Time, Predicate };
    Kind kind = Kind::Frame;
    uint64_t afterFrame = 0;     // Frame: resume on a frame later than this one
    int64_t wakeTicks = 0;       // Time: resume once game time reaches this (microseconds)
    std::function<bool()> ready; // Predicate
};

// A coroutine frame (or a plain callback) parked in the scheduler.
struct Fiber {
    uint64_t id = 0;
    std::coroutine_handle<> handle; // null for a callback fiber
    std::function<void()> callback; // run once when the wait is over (callback fibers)
    Ref<Component> owner;           // routines die with their owner's activity
    bool hasOwner = false;
    bool running = false;
    bool finished = false;
    bool killRequested = false;
    WaitCondition wait;
    // Set when the frame is destroyed, so a parent waiting on it can see it.
    std::shared_ptr<bool> doneFlag = std::make_shared<bool>(false);
};

// Base of the promises of Routine and Task: where the frame is parked while it waits.
struct CoroutinePromiseBase {
    Fiber* fiber = nullptr;
};

// Resumes routines, task continuations and posted work on the main thread, in the frame phase after
// Update. Only Post may be called from other threads.
class Scheduler {
public:
    Scheduler() = default;
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Parks a suspended coroutine until the condition holds. A frame parked for the first time gets a
    // fiber that owns it from then on.
    void Park(std::coroutine_handle<> handle, CoroutinePromiseBase& promise, WaitCondition condition);
    // Runs `callback` on the main thread once `ready` holds (checked every frame, first on this frame's
    // resume phase if not passed yet).
    void When(std::function<bool()> ready, std::function<void()> callback);
    // Starts a routine owned by `owner` (may be null); runs it up to its first wait, inside the call.
    uint64_t Start(std::coroutine_handle<> handle, CoroutinePromiseBase& promise, Component* owner);
    void Stop(uint64_t fiberId);
    void StopAll(const Component* owner);
    bool IsRunning(uint64_t fiberId) const;
    std::shared_ptr<bool> DoneFlag(uint64_t fiberId) const;

    // Thread-safe: `work` runs on the main thread at the next resume phase.
    void Post(std::function<void()> work);

    // The frame phase: posted work first, then every parked fiber whose wait is over.
    void ResumePhase(uint64_t frame, int64_t timeTicks);
    // Destroys every parked frame without resuming it.
    void Shutdown();
    size_t FiberCount() const { return _fibers.size(); }

    uint64_t frame() const { return _frame; }
    int64_t timeTicks() const { return _timeTicks; }
    void SetClock(uint64_t frame, int64_t timeTicks) {
        _frame = frame;
        _timeTicks = timeTicks;
    }

private:
    Fiber* Find(uint64_t id) const;
    void Resume(Fiber& fiber);
    void Kill(Fiber& fiber);
    bool Ready(const Fiber& fiber) const;
    void DrainPosts();

    std::vector<std::unique_ptr<Fiber>> _fibers;
    uint64_t _lastId = 0;
    uint64_t _frame = 0;
    int64_t _timeTicks = 0;
    int _resuming = 0;

    std::mutex _postMutex;
    std::vector<std::function<void()>> _posted;
};

Scheduler& CurrentScheduler();

} // namespace Platform
