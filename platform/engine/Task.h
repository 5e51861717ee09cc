#pragma once

#include "platform/engine/Exceptions.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scheduler.h"
#include "platform/engine/TypeName.h"

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

namespace Platform {

struct TaskStateBase {
    bool done = false;
    std::exception_ptr error;
};

template <class T>
struct TaskState : TaskStateBase {
    std::optional<T> value;
};

template <>
struct TaskState<void> : TaskStateBase {};

template <class T>
class TaskCompletionSource;

// The result of asynchronous work that completes on the main thread. A coroutine returning Task<T>
// starts at once and runs until its first wait; `co_await task` resumes on the main thread in the frame
// phase after Update (at once when the task is already complete). Errors are kept in the task and
// rethrown to whoever reads its result.
template <class T = void>
class [[nodiscard]] Task {
public:
    using State = TaskState<T>;

    Task() = default;
    explicit Task(std::shared_ptr<State> state) : _state(std::move(state)) {}

    bool IsValid() const { return _state != nullptr; }
    bool IsCompleted() const { return _state && _state->done; }
    bool IsFaulted() const { return IsCompleted() && _state->error != nullptr; }
    std::exception_ptr Exception() const { return _state ? _state->error : nullptr; }

    // The value; the stored error when the task failed; an invalid-operation error while it runs.
    decltype(auto) Result() const {
        if (!IsCompleted()) {
            throw InvalidOperationException("The task has not completed yet.");
        }
        if (_state->error) {
            std::rethrow_exception(_state->error);
        }
        if constexpr (!std::is_void_v<T>) {
            return static_cast<const T&>(*_state->value);
        }
    }

    // Calls `continuation` on the main thread once the task has completed (in this frame's resume phase
    // at the earliest).
    void ContinueWith(std::function<void(const Task&)> continuation) const {
        auto state = _state;
        CurrentScheduler().When(
            [state] { return state->done; },
            [state, continuation = std::move(continuation)] { continuation(Task(state)); });
    }

    template <class U = T>
    requires(!std::is_void_v<U>) static Task FromResult(U value) {
        auto state = std::make_shared<State>();
        state->value = std::move(value);
        state->done = true;
        return Task(state);
    }
    static Task Completed() requires std::is_void_v<T> {
        auto state = std::make_shared<State>();
        state->done = true;
        return Task(state);
    }
    static Task FromException(std::exception_ptr error) {
        auto state = std::make_shared<State>();
        state->error = std::move(error);
        state->done = true;
        return Task(state);
    }

    // Awaiting from a Task or Routine coroutine.
    bool await_ready() const noexcept { return IsCompleted(); }
    template <class P>
    void await_suspend(std::coroutine_handle<P> handle) const {
        auto state = _state;
        WaitCondition wait;
        wait.kind = WaitCondition::Kind::Predicate;
        wait.ready = [state] { return state->done; };
        CurrentScheduler().Park(handle, handle.promise(), std::move(wait));
    }
    decltype(auto) await_resume() const { return Result(); }

    struct promise_type;

private:
    std::shared_ptr<State> _state;
    friend class TaskCompletionSource<T>;
};

namespace Detail {

// Finishes a task frame: a frame that never waited has no fiber and frees itself; a parked one is
// freed by the scheduler that resumed it.
struct TaskFinalAwaiter {
    bool parked;
    bool await_ready() const noexcept { return !parked; }
    void await_suspend(std::coroutine_handle<>) const noexcept {}
    void await_resume() const noexcept {}
};

template <class T>
struct TaskPromiseCommon : CoroutinePromiseBase {
    std::shared_ptr<TaskState<T>> state = std::make_shared<TaskState<T>>();

    std::suspend_never initial_suspend() noexcept { return {}; }
    TaskFinalAwaiter final_suspend() noexcept { return {fiber != nullptr}; }
    void unhandled_exception() noexcept {
        state->error = std::current_exception();
        state->done = true;
    }
};

} // namespace Detail

template <class T>
struct Task<T>::promise_type : Detail::TaskPromiseCommon<T> {
    Task get_return_object() { return Task(this->state); }
    template <class U>
    void return_value(U&& value) {
        this->state->value.emplace(std::forward<U>(value));
        this->state->done = true;
    }
};

template <>
struct Task<void>::promise_type : Detail::TaskPromiseCommon<void> {
    Task get_return_object() { return Task(this->state); }
    void return_void() { this->state->done = true; }
};

// Completes a Task from ordinary code.
template <class T = void>
class TaskCompletionSource {
public:
    TaskCompletionSource() : _state(std::make_shared<TaskState<T>>()) {}

    Task<T> GetTask() const { return Task<T>(_state); }
    bool IsCompleted() const { return _state->done; }

    template <class U = T>
    requires(!std::is_void_v<U>) bool TrySetResult(U value) {
        if (_state->done) {
            return false;
        }
        _state->value.emplace(std::move(value));
        _state->done = true;
        return true;
    }
    bool TrySetResult() requires std::is_void_v<T> {
        if (_state->done) {
            return false;
        }
        _state->done = true;
        return true;
    }
    bool TrySetException(std::exception_ptr error) {
        if (_state->done) {
            return false;
        }
        _state->error = std::move(error);
        _state->done = true;
        return true;
    }

private:
    std::shared_ptr<TaskState<T>> _state;
};

// Lets a task run without anyone awaiting it: when it fails, the error goes to the log.
template <class T>
void RunDetached(const Task<T>& task, std::string context) {
    task.ContinueWith([context = std::move(context)](const Task<T>& done) {
        if (done.IsFaulted()) {
            Log::Error("Unhandled exception in {}: {}", context, DescribeException(done.Exception()));
        }
    });
}

} // namespace Platform
