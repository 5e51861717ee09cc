#pragma once

#include "platform/engine/Task.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>

namespace Platform {

class Scheduler;

// One background thread that runs jobs in the order given. Results come back as Tasks completed on the
// main thread. Stop finishes every queued job before the thread ends; after it the worker takes no more
// work (Run raises an invalid-operation error), so whatever must happen before shutdown is queued first.
class Worker {
public:
    explicit Worker(Scheduler& scheduler);
    ~Worker();
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    template <class F>
    auto Run(F work) -> Task<std::invoke_result_t<F>> {
        using T = std::invoke_result_t<F>;
        auto state = std::make_shared<TaskState<T>>();
        Enqueue([this, state, work = std::move(work)]() mutable {
            std::exception_ptr error;
            std::optional<std::conditional_t<std::is_void_v<T>, int, T>> value;
            try {
                if constexpr (std::is_void_v<T>) {
                    work();
                    value.emplace(0);
                } else {
                    value.emplace(work());
                }
            } catch (...) {
                error = std::current_exception();
            }
            PostToMain([state, error, value = std::move(value)]() mutable {
                if (error) {
                    state->error = error;
                } else if constexpr (!std::is_void_v<T>) {
                    state->value = std::move(*value);
                }
                state->done = true;
            });
        });
        return Task<T>(state);
    }

    void Stop();
    bool stopped() const;
    // Blocks until every queued job has run and posted its result (delivered at the next frame).
    void WaitIdle();
    // Jobs queued or running.
    size_t Pending() const;

private:
    void Enqueue(std::function<void()> job);
    void PostToMain(std::function<void()> completion);
    void Loop();

    Scheduler& _scheduler;
    mutable std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _idle;
    std::deque<std::function<void()>> _jobs;
    size_t _running = 0;
    bool _stopping = false;
    bool _stopped = false;
    std::thread _thread;
};

} // namespace Platform
