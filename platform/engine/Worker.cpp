/*
 * Runs queued jobs one at a time on a single background thread and passes completions to the
 * scheduler. Callers and the thread share the queue, the running count and the stop flags under
 * one mutex, which Loop gives up while a job runs so that more work can be queued meanwhile.
 */
#include "platform/engine/Worker.h"

#include "platform/engine/Exceptions.h"
#include "platform/engine/Scheduler.h"

namespace Platform {

Worker::Worker(Scheduler& scheduler) : _scheduler(scheduler) {}

Worker::~Worker() {
    Stop();
}

void Worker::Enqueue(std::function<void()> job) {
    std::lock_guard lock(_mutex);
    if (_stopped) {
        throw InvalidOperationException("The worker has stopped; no more work is taken.");
    }
    if (!_thread.joinable()) {
        // Started on first use, so that engines in tests that never need it cost no thread.
        _thread = std::thread([this] { Loop(); });
    }
    _jobs.push_back(std::move(job));
    _wake.notify_one();
}

void Worker::PostToMain(std::function<void()> completion) {
    _scheduler.Post(std::move(completion));
}

void Worker::Loop() {
    std::unique_lock lock(_mutex);
    for (;;) {
        _wake.wait(lock, [this] { return _stopping || !_jobs.empty(); });
        if (_jobs.empty()) {
            return; // stopping, and nothing left
        }
        auto job = std::move(_jobs.front());
        _jobs.pop_front();
        // Raised under the same lock as the pop, so Pending and WaitIdle can't see the job as
        // neither queued nor running.
        ++_running;
        lock.unlock();
        job();
        lock.lock();
        --_running;
        if (_jobs.empty() && _running == 0) {
            _idle.notify_all();
        }
    }
}

void Worker::Stop() {
    {
        std::lock_guard lock(_mutex);
        _stopped = true;
        // Nothing to join: no job ever started the thread, or an earlier Stop has joined it
        // already.
        if (!_thread.joinable()) {
            return;
        }
        _stopping = true;
        _wake.notify_all();
    }
    // Joined with the mutex released, because Loop needs it to drain the queue.
    _thread.join();
}

bool Worker::stopped() const {
    std::lock_guard lock(_mutex);
    return _stopped;
}

void Worker::WaitIdle() {
    std::unique_lock lock(_mutex);
    _idle.wait(lock, [this] { return _jobs.empty() && _running == 0; });
}

size_t Worker::Pending() const {
    std::lock_guard lock(_mutex);
    return _jobs.size() + _running;
}

} // namespace Platform
