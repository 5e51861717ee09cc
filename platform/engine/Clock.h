#pragma once

#include <chrono>
#include <thread>

namespace Platform {

// Where the frame loop takes wall time from. The headless engine does not need one: it advances time
// by exact steps. Tests inject a ManualClock to drive the real-time loop deterministically.
class IClock {
public:
    virtual ~IClock() = default;
    virtual double Now() = 0;                 // seconds, monotonic
    virtual void SleepUntil(double time) = 0; // returns at or after `time`
};

class SteadyClock final : public IClock {
public:
    double Now() override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }
    void SleepUntil(double time) override {
        double now = Now();
        if (time > now) {
            std::this_thread::sleep_for(std::chrono::duration<double>(time - now));
        }
    }
};

class ManualClock final : public IClock {
public:
    double Now() override { return _now; }
    void SleepUntil(double time) override {
        if (time > _now) {
            _now = time;
        }
    }
    void Advance(double seconds) { _now += seconds; }

private:
    double _now = 0;
};

} // namespace Platform
