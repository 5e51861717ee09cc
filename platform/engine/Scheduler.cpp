/*
 * Keeps waiting coroutines and one-shot callbacks as heap-allocated fibers and runs those whose
 * wait is over in the frame's resume phase. Start runs a routine at once up to its first wait,
 * Park records what it waits for, and ResumePhase later tests that condition and resumes it. Ended
 * fibers are only flagged, and stay in the list until ResumePhase finishes its pass, so indexes
 * and references hold while running code starts or stops others. The fiber list belongs to the
 * main thread; the mutex guards only the posted work.
 */
#include "platform/engine/Scheduler.h"

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/TypeName.h"

#include <algorithm>

namespace Platform {

Scheduler& CurrentScheduler() {
    return Engine::Current().scheduler();
}

Scheduler::~Scheduler() {
    Shutdown();
}

void Scheduler::Park(std::coroutine_handle<> handle, CoroutinePromiseBase& promise, WaitCondition condition) {
    // A routine already got its fiber in Start, so only its wait changes here; a frame without one
    // gets an ownerless fiber.
    if (promise.fiber == nullptr) {
        auto fiber = std::make_unique<Fiber>();
        fiber->id = ++_lastId;
        fiber->handle = handle;
        promise.fiber = fiber.get();
        _fibers.push_back(std::move(fiber));
    }
    promise.fiber->wait = std::move(condition);
}

void Scheduler::When(std::function<bool()> ready, std::function<void()> callback) {
    auto fiber = std::make_unique<Fiber>();
    fiber->id = ++_lastId;
    fiber->callback = std::move(callback);
    fiber->wait.kind = WaitCondition::Kind::Predicate;
    fiber->wait.ready = std::move(ready);
    _fibers.push_back(std::move(fiber));
}

uint64_t Scheduler::Start(std::coroutine_handle<> handle, CoroutinePromiseBase& promise, Component* owner) {
    auto owned = std::make_unique<Fiber>();
    Fiber* fiber = owned.get();
    fiber->id = ++_lastId;
    fiber->handle = handle;
    fiber->owner = owner;
    fiber->hasOwner = owner != nullptr;
    // Must be set before Resume: the body may reach Park inside this call, which would otherwise
    // make a second fiber for the same frame.
    promise.fiber = fiber;
    _fibers.push_back(std::move(owned));
    uint64_t id = fiber->id;
    Resume(*fiber);
    return id;
}

Fiber* Scheduler::Find(uint64_t id) const {
    for (const auto& fiber : _fibers) {
        if (fiber->id == id && !fiber->finished) {
            return fiber.get();
        }
    }
    return nullptr;
}

void Scheduler::Stop(uint64_t fiberId) {
    if (Fiber* fiber = Find(fiberId)) {
        Kill(*fiber);
    }
}

void Scheduler::StopAll(const Component* owner) {
    // Indexed rather than range-for: destroying a frame runs its locals' destructors, and a fiber
    // added by one could reallocate the vector.
    for (size_t i = 0; i < _fibers.size(); ++i) {
        Fiber& fiber = *_fibers[i];
        if (fiber.hasOwner && !fiber.finished && fiber.owner.Get() == owner) {
            Kill(fiber);
        }
    }
}

bool Scheduler::IsRunning(uint64_t fiberId) const {
    return Find(fiberId) != nullptr;
}

// Null once the fiber has finished. A child routine that ends without waiting is already finished
// when Start returns, so its awaiting parent gets null and treats it as done.
std::shared_ptr<bool> Scheduler::DoneFlag(uint64_t fiberId) const {
    Fiber* fiber = Find(fiberId);
    return fiber ? fiber->doneFlag : nullptr;
}

void Scheduler::Kill(Fiber& fiber) {
    if (fiber.running) {
        // The frame is executing: it is freed when it next returns control.
        fiber.killRequested = true;
        return;
    }
    if (fiber.handle) {
        // Handle and flags are settled before the frame is destroyed, so a destructor in it that
        // calls Stop on the same id finds nothing to destroy twice.
        auto handle = std::exchange(fiber.handle, {});
        fiber.finished = true;
        *fiber.doneFlag = true;
        handle.destroy();
    } else {
        fiber.finished = true;
        *fiber.doneFlag = true;
    }
}

void Scheduler::Resume(Fiber& fiber) {
    // `fiber` may move in memory? No: fibers are heap nodes, only the vector of pointers grows.
    if (!fiber.handle) {
        fiber.finished = true;
        *fiber.doneFlag = true;
        auto callback = std::move(fiber.callback);
        try {
            callback();
        } catch (...) {
            Log::Error("Unhandled exception in a continuation: {}",
                       DescribeException(std::current_exception()));
        }
        return;
    }
    fiber.running = true;
    fiber.handle.resume();
    // Cleared first, because Kill on a running fiber only records the request and wouldn't free
    // the frame.
    fiber.running = false;
    if (fiber.handle.done() || fiber.killRequested) {
        fiber.killRequested = false;
        Kill(fiber);
    }
}

bool Scheduler::Ready(const Fiber& fiber) const {
    switch (fiber.wait.kind) {
    case WaitCondition::Kind::Frame:
        // Strictly later: with afterFrame 7 the fiber stays parked in frame 7 and resumes in 8.
        return _frame > fiber.wait.afterFrame;
    case WaitCondition::Kind::Time:
        return _timeTicks >= fiber.wait.wakeTicks;
    case WaitCondition::Kind::Predicate:
        return !fiber.wait.ready || fiber.wait.ready();
    }
    return true;
}

void Scheduler::Post(std::function<void()> work) {
    std::lock_guard lock(_postMutex);
    _posted.push_back(std::move(work));
}

void Scheduler::DrainPosts() {
    std::vector<std::function<void()>> posted;
    {
        std::lock_guard lock(_postMutex);
        // Swapped out so the work runs without the lock: it may call Post itself, and what it adds
        // waits for the next drain.
        posted.swap(_posted);
    }
    for (auto& work : posted) {
        try {
            work();
        } catch (...) {
            Log::Error("Unhandled exception in posted work: {}", DescribeException(std::current_exception()));
        }
    }
}

void Scheduler::ResumePhase(uint64_t frame, int64_t timeTicks) {
    SetClock(frame, timeTicks);
    DrainPosts();
    ++_resuming;
    // Fibers created while resuming wait for the next frame.
    const size_t count = _fibers.size();
    for (size_t i = 0; i < count; ++i) {
        Fiber& fiber = *_fibers[i];
        if (fiber.finished || fiber.running) {
            continue;
        }
        if (fiber.hasOwner) {
            Component* owner = fiber.owner.Get();
            if (owner == nullptr || !owner->gameObject().activeInHierarchy()) {
                Kill(fiber);
                continue;
            }
        }
        bool ready = false;
        try {
            ready = Ready(fiber);
        } catch (...) {
            Log::Error("Unhandled exception in a wait condition: {}",
                       DescribeException(std::current_exception()));
            Kill(fiber);
            continue;
        }
        if (ready) {
            Resume(fiber);
        }
    }
    --_resuming;
    std::erase_if(_fibers, [](const std::unique_ptr<Fiber>& fiber) { return fiber->finished; });
}

void Scheduler::Shutdown() {
    DrainPosts();
    // Destroying a frame can release tasks that park nothing new; loop until every fiber is gone.
    while (!_fibers.empty()) {
        // Moved aside because destroying a frame may add fibers to the member list; the outer loop
        // then takes those. Callback fibers are dropped without being called.
        auto fibers = std::move(_fibers);
        _fibers.clear();
        for (auto& fiber : fibers) {
            if (!fiber->finished && fiber->handle) {
                fiber->running = false;
                Kill(*fiber);
            }
        }
    }
    std::lock_guard lock(_postMutex);
    // Work posted during the teardown is dropped without running.
    _posted.clear();
}

} // namespace Platform
