/*
 * Keeps a tween's clock in whole ticks, with the delay at the front and the cycles after it, and
 * turns clock moves into calls on the derived class. Advance and Complete go through RunTo to
 * MoveTo, which cuts the way at boundaries and hands the pieces to StepForward or StepBackward.
 * Those call Apply with positions inside a cycle, mirrored when the cycle plays backwards, and
 * then fire the callbacks. A tween placed in a sequence is moved by its parent through MoveTo, and
 * its own Kill, Complete, Pause and Play do nothing. Callbacks can kill the tween, so _killed is
 * tested again after they run.
 */
#include "platform/tween/Tween.h"

#include "platform/engine/Log.h"
#include "platform/engine/TypeName.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Platform {

Tween::Tween(int64_t durationTicks, bool hasContentEvents)
    : _duration(durationTicks), _hasContentEvents(hasContentEvents) {}

Tween::~Tween() = default;

// Ticks are microseconds: 0.25 s is 250000. The negated test also refuses NaN, and infinity or a
// time too long becomes Never before llround could overflow.
int64_t Tween::Ticks(double seconds) {
    if (!(seconds >= 0)) {
        throw ArgumentOutOfRangeException("A tween time must be zero or more seconds.");
    }
    if (seconds * 1e6 >= double(Never)) {
        return Never;
    }
    return std::llround(seconds * 1e6);
}

bool Tween::IsPlaying() const {
    return !_killed && !Root()._paused;
}

double Tween::FullDuration() const {
    int64_t span = Span();
    return span >= Never ? std::numeric_limits<double>::infinity() : double(span) * 1e-6;
}

// Delay plus cycles: 0.5 s of delay and 3 cycles of 1 s make 3500000. The loop count is checked
// against a quotient because the product itself could overflow. Without a duration, loops add
// nothing.
int64_t Tween::Span() const {
    if (_duration == 0) {
        return _delay;
    }
    if (Endless() || _loops > (Never - _delay) / _duration) {
        return Never;
    }
    return _delay + int64_t(_loops) * _duration;
}

Tween& Tween::Root() {
    Tween* tween = this;
    while (tween->_parent != nullptr) {
        tween = tween->_parent;
    }
    return *tween;
}

const Tween& Tween::Root() const {
    const Tween* tween = this;
    while (tween->_parent != nullptr) {
        tween = tween->_parent;
    }
    return *tween;
}

// A sequence stores the span when it adopts a tween, so delay and loops must not change
// afterwards.
void Tween::RequireTimingOpen(const char* setting) const {
    if (_parent != nullptr) {
        throw InvalidOperationException(std::string(setting) +
                                        ": the tween is placed in a sequence, which fixes its timing.");
    }
    if (_locked) {
        throw InvalidOperationException(std::string(setting) + ": the tween has started already.");
    }
}

TweenPtr<Tween> Tween::SetLoops(int loops, LoopType type) {
    if (_killed) {
        return TweenPtr<Tween>(this);
    }
    RequireTimingOpen("SetLoops");
    _loops = loops < 0 ? -1 : std::max(loops, 1);
    _loopType = type;
    return TweenPtr<Tween>(this);
}

TweenPtr<Tween> Tween::SetDelay(double seconds) {
    if (_killed) {
        return TweenPtr<Tween>(this);
    }
    RequireTimingOpen("SetDelay");
    _delay = Ticks(seconds);
    return TweenPtr<Tween>(this);
}

TweenPtr<Tween> Tween::SetLink(Object* owner) {
    _link = owner;
    _linked = owner != nullptr;
    return TweenPtr<Tween>(this);
}

Tween::Callbacks& Tween::EnsureCallbacks() {
    if (!_callbacks) {
        _callbacks = std::make_unique<Callbacks>();
    }
    return *_callbacks;
}

TweenPtr<Tween> Tween::OnStart(std::function<void()> callback) {
    if (!_killed) {
        EnsureCallbacks().onStart = std::move(callback);
    }
    return TweenPtr<Tween>(this);
}

TweenPtr<Tween> Tween::OnUpdate(std::function<void()> callback) {
    if (!_killed) {
        EnsureCallbacks().onUpdate = std::move(callback);
    }
    return TweenPtr<Tween>(this);
}

TweenPtr<Tween> Tween::OnStepComplete(std::function<void()> callback) {
    if (!_killed) {
        EnsureCallbacks().onStepComplete = std::move(callback);
    }
    return TweenPtr<Tween>(this);
}

TweenPtr<Tween> Tween::OnComplete(std::function<void()> callback) {
    if (!_killed) {
        EnsureCallbacks().onComplete = std::move(callback);
    }
    return TweenPtr<Tween>(this);
}

TweenPtr<Tween> Tween::OnKill(std::function<void()> callback) {
    if (!_killed) {
        EnsureCallbacks().onKill = std::move(callback);
    }
    return TweenPtr<Tween>(this);
}

void Tween::ReleaseCallbacks() {
    _callbacks.reset();
}

// An exception is logged and goes no further, so a failing callback does not break off the move
// that ran it.
void Tween::Invoke(const std::function<void()>& callback, const char* what) {
    if (!callback) {
        return;
    }
    try {
        callback();
    } catch (...) {
        Log::Error("Unhandled exception in tween {}: {}", what, DescribeException(std::current_exception()));
    }
}

void Tween::Fire(std::function<void()> Callbacks::*callback, const char* what) {
    if (_callbacks) {
        Invoke((*_callbacks).*callback, what);
    }
}

void Tween::Kill(bool complete) {
    if (_killed || _parent != nullptr) {
        return;
    }
    TweenPtr<Tween> keepAlive(this); // the last handle may go inside a callback
    if (complete) {
        Complete();
    }
    Die(false);
}

void Tween::Complete() {
    if (_killed || _parent != nullptr || Endless()) {
        return;
    }
    if (_moving) {
        // Called from one of its own callbacks: the running move goes on to the end.
        _completeRequested = true;
        return;
    }
    TweenPtr<Tween> keepAlive(this);
    // Passing false lets a paused tween run to its end too.
    RunTo(Span(), false);
}

void Tween::Pause() {
    if (!_killed && _parent == nullptr) {
        _paused = true;
    }
}

void Tween::Play() {
    if (!_killed && _parent == nullptr) {
        _paused = false;
    }
}

// Gives the next time at which a move has to stop: a content event, a cycle's end or, without a
// duration, the end of the delay. In a backward cycle content time runs against the clock, so the
// event before the mirrored position comes next: 0.5 s into a 1 s cycle, an event at content time
// 0.3 s falls due at 0.7 s.
int64_t Tween::BoundaryAfter(int64_t time) const {
    const int64_t span = Span();
    if (time >= span) {
        return Never;
    }
    const int64_t duration = _duration;
    if (duration == 0) {
        return time < _delay ? _delay : Never;
    }
    int64_t cycle = 0;
    int64_t offset = -1; // time into the cycle; -1 before the first one
    if (time >= _delay) {
        cycle = (time - _delay) / duration;
        offset = (time - _delay) % duration;
    }
    int64_t next = duration;
    if (_hasContentEvents) {
        if (ForwardCycle(cycle)) {
            next = std::min(ContentEventAfter(offset), duration);
        } else {
            int64_t position = ContentEventBefore(duration - offset);
            next = position > 0 ? duration - position : duration;
        }
    }
    return _delay + cycle * duration + next;
}

int64_t Tween::BoundaryBefore(int64_t time) const {
    if (time <= _delay) {
        return -Never;
    }
    const int64_t duration = _duration;
    if (duration == 0) {
        return _delay;
    }
    // Subtracting 1 puts a time on a boundary into the cycle that ends there. With no delay and 1
    // s cycles, 2 s gives cycle 1 with offset 1 s, not cycle 2 with offset 0.
    const int64_t cycle = (time - _delay - 1) / duration;
    const int64_t offset = time - _delay - cycle * duration; // (0, duration]
    int64_t previous = 0;
    if (_hasContentEvents) {
        if (ForwardCycle(cycle)) {
            previous = std::max<int64_t>(ContentEventBefore(offset), 0);
        } else {
            int64_t position = ContentEventAfter(duration - offset);
            previous = position < duration ? duration - position : 0;
        }
    }
    return _delay + cycle * duration + previous;
}

void Tween::Advance(int64_t delta) {
    if (!Alive()) {
        Die(true);
        return;
    }
    // A _time of -1 means that instant 0 has not been played yet; the delta still counts from 0.
    const int64_t from = std::max<int64_t>(_time, 0);
    RunTo(std::min(Span(), from + delta), true);
}

// The guard clears both flags even if the move throws, so a late completion request cannot leak
// into the next move.
void Tween::RunTo(int64_t target, bool stopWhenPaused) {
    struct Moving {
        Tween& tween;
        explicit Moving(Tween& t) : tween(t) { tween._moving = true; }
        ~Moving() {
            tween._moving = false;
            tween._completeRequested = false;
        }
    } moving(*this);
    MoveTo(target, stopWhenPaused);
}

// Goes one boundary at a time, so a long update does not jump over a cycle's end: with 1 s cycles,
// going from 0.8 s to 1.5 s stops at 1 s. A completion requested by a callback redirects the loop
// to the end and overrides pausing.
void Tween::MoveTo(int64_t target, bool stopWhenPaused) {
    while (_time != target && !_killed && !(stopWhenPaused && _paused)) {
        if (target > _time) {
            StepForward(_time, std::min(target, BoundaryAfter(_time)));
        } else {
            StepBackward(_time, std::max(target, BoundaryBefore(_time)));
        }
        if (_completeRequested) {
            _completeRequested = false;
            target = Span();
            stopWhenPaused = false;
        }
    }
}

void Tween::StepForward(int64_t previous, int64_t next) {
    _locked = true;
    const int64_t duration = _duration;
    if (previous < _delay && next >= _delay) {
        if (!Alive()) {
            DieQuietly();
            return;
        }
        // Rewind leaves _started and _startFired set, so a replay in a looping sequence calls
        // neither Startup nor OnStart again.
        if (!_started) {
            _started = true;
            Startup();
        }
        if (!_startFired) {
            _startFired = true;
            Fire(&Callbacks::onStart, "OnStart");
            if (_killed) {
                return;
            }
        }
    }
    if (next < _delay) {
        _time = next;
        return;
    }
    if (!Alive()) {
        DieQuietly();
        return;
    }
    // The cycle that `next` ends or lies in; exactly on a boundary it is the cycle that ends there.
    int64_t cycle = 0;
    int64_t offset = 0;
    if (duration > 0) {
        cycle = (next - _delay) / duration;
        offset = (next - _delay) % duration;
        // At 2 s with 1 s cycles the division gives cycle 2, offset 0; this makes it cycle 1,
        // offset 1 s, so that cycle's end is played.
        if (offset == 0 && cycle > 0) {
            --cycle;
            offset = duration;
        }
    }
    const int64_t cycleStart = _delay + cycle * duration;
    const bool forward = ForwardCycle(cycle);
    int64_t from;
    // True when this step enters the cycle. A from of -1 includes content at instant 0; a
    // back-and-forth cycle starts on the turning point itself, which has been played, so a
    // callback there does not run twice.
    if (previous < _delay || (cycle > 0 && previous <= cycleStart)) {
        if (cycle > 0 && _loopType == LoopType::Restart) {
            ShowStart();
            if (_killed) {
                return;
            }
        }
        // A back-and-forth cycle starts where the previous one turned.
        from = cycle == 0 || _loopType == LoopType::Restart ? -1 : (forward ? 0 : duration);
    } else {
        from = forward ? previous - cycleStart : duration - (previous - cycleStart);
    }
    // Set before Apply, so that callbacks run by it see the new time.
    _time = next;
    Apply(from, forward ? offset : duration - offset);
    if (_killed) {
        return;
    }
    Fire(&Callbacks::onUpdate, "OnUpdate");
    // With a duration of 0 both are 0, so the single step counts as a cycle's end.
    if (_killed || offset != duration) {
        return;
    }
    _completedLoops = int(std::min<int64_t>(cycle + 1, INT32_MAX));
    Fire(&Callbacks::onStepComplete, "OnStepComplete");
    if (!_killed && !Endless() && cycle + 1 >= EffectiveLoops()) {
        Finish();
    }
}

// Serves a parent sequence that moves this tween back in time. The tween's own backward cycles go
// through StepForward, as its clock still rises. Of the callbacks only OnUpdate fires here.
void Tween::StepBackward(int64_t previous, int64_t next) {
    if (previous <= _delay) {
        _time = next;
        return;
    }
    if (!Alive()) {
        DieQuietly();
        return;
    }
    const int64_t duration = _duration;
    const int64_t cycle = duration > 0 ? (previous - _delay - 1) / duration : 0;
    const int64_t cycleStart = _delay + cycle * duration;
    const int64_t from = previous - cycleStart;
    const int64_t to = std::max(next, cycleStart) - cycleStart;
    const bool forward = ForwardCycle(cycle);
    _time = next;
    _completed = false;
    Apply(forward ? from : duration - from, forward ? to : duration - to);
    if (!_killed) {
        Fire(&Callbacks::onUpdate, "OnUpdate");
    }
}

// Puts the tween back before instant 0 without firing its callbacks. The start is shown only if
// the delay had passed, since nothing is applied during the delay.
void Tween::Rewind() {
    if (_time < 0) {
        return;
    }
    if (_started && _time >= _delay) {
        if (!Alive()) {
            DieQuietly();
            return;
        }
        ShowStart();
    }
    _time = -1;
    _completedLoops = 0;
    _completed = false;
}

void Tween::Finish() {
    _completed = true;
    Fire(&Callbacks::onComplete, "OnComplete");
    // A placed tween stays alive, because its sequence may play it again or backwards.
    if (!_killed && _parent == nullptr) {
        Die(false);
    }
}

void Tween::Die(bool quietly) {
    if (_killed) {
        return;
    }
    // Set first, so a Kill from within OnKill returns at once. OnDeath comes before OnKill, so the
    // steps of a sequence die before it reports its own end.
    _killed = true;
    _paused = false;
    OnDeath(quietly);
    if (!quietly) {
        Fire(&Callbacks::onKill, "OnKill");
    }
}

} // namespace Platform
