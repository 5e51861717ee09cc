#pragma once

#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"
#include "platform/tween/LoopType.h"
#include "platform/tween/TweenPtr.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace Platform {

class Sequence;
class TweenSystem;

// Base of everything that plays on the tween clock: value tweens, path tweens and sequences.
//
// Timeline: an optional delay, then `Loops()` cycles of `Duration()` each (-1: endlessly). Times are
// whole microseconds, like the engine's clock: seconds given to a tween are rounded to the nearest
// microsecond when it is built, so exact frame steps land exactly on the ends of the timeline.
//
// A tween is built by a factory (Tweens::..., Sequence::Create) and starts on the tween update after it
// was built: that update already advances it by its frame's time. The tween system keeps it until it
// completes or is killed; see TweenPtr for handles.
//
// Callbacks, in timeline order even when one large frame step crosses several of them: OnStart once,
// when the delay is over; OnUpdate after every change of the value; OnStepComplete at the end of every
// cycle; OnComplete at the end of the last one; OnKill when the tween dies (killed, or complete). A
// killed tween's later callbacks never run. A tween whose target or link (SetLink) has been destroyed
// dies quietly: nothing is written any more and no callback runs, OnKill included. An exception out of
// a callback is logged and the timeline goes on.
class Tween {
public:
    virtual ~Tween();
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // Seconds to timeline ticks (microseconds), rounded; negative or NaN seconds are an argument error.
    static int64_t Ticks(double seconds);

    // Control. A step placed in a sequence belongs to its sequence: these calls do nothing on it.
    // Kill(true) completes the tween first.
    void Kill(bool complete = false);
    // Plays the rest of the timeline at once, every callback in order. No effect with endless loops.
    void Complete();
    void Pause();
    void Play();

    // False once the tween has completed or been killed.
    bool IsActive() const { return !_killed; }
    bool IsPlaying() const;
    bool IsComplete() const { return _completed; }
    bool IsNested() const { return _parent != nullptr; }

    // One cycle, in seconds.
    double Duration() const { return double(_duration) * 1e-6; }
    // Delay and every cycle; infinity with endless loops.
    double FullDuration() const;
    // Time into the timeline, delay included; 0 before the first update.
    double Elapsed() const { return _time < 0 ? 0.0 : double(_time) * 1e-6; }
    int Loops() const { return _loops; }
    int CompletedLoops() const { return _completedLoops; }

    // Settings, for handles of the base type (TweenSettings<Self> returns the derived type).
    // Loops and delay are fixed once the tween has started or has been placed in a sequence; changing
    // them then is an invalid operation. Loops: -1 (or any negative count) repeats endlessly, 0 is 1.
    TweenPtr<Tween> SetLoops(int loops, LoopType type = LoopType::Restart);
    TweenPtr<Tween> SetDelay(double seconds);
    // Ties the tween to an object besides its target: it dies quietly once `owner` is destroyed. Give
    // it the component whose members the callbacks use.
    TweenPtr<Tween> SetLink(Object* owner);
    TweenPtr<Tween> OnStart(std::function<void()> callback);
    TweenPtr<Tween> OnUpdate(std::function<void()> callback);
    TweenPtr<Tween> OnStepComplete(std::function<void()> callback);
    TweenPtr<Tween> OnComplete(std::function<void()> callback);
    TweenPtr<Tween> OnKill(std::function<void()> callback);

protected:
    static constexpr int64_t Never = INT64_MAX / 4;

    // `hasContentEvents`: the content has events of its own inside a cycle (sequences).
    explicit Tween(int64_t durationTicks, bool hasContentEvents = false);

    int64_t DurationTicks() const { return _duration; }
    bool IsKilled() const { return _killed; }

    // Hooks of the kinds of tween.
    // The first arrival at the start, once the delay is over: value tweens read their start here.
    virtual void Startup() {}
    // Shows the content at position `to` of a cycle's forward timeline (0 to DurationTicks()), coming
    // from position `from` (-1: entering the cycle). Moving backwards happens in back-and-forth loops.
    virtual void Apply(int64_t from, int64_t to) = 0;
    // Puts the content back to its start without callbacks (a restarting loop).
    virtual void ShowStart() {}
    virtual bool TargetAlive() const { return true; }
    // Sequences: the nearest event of the content strictly after or before a cycle position.
    virtual int64_t ContentEventAfter(int64_t /*position*/) const { return Never; }
    virtual int64_t ContentEventBefore(int64_t /*position*/) const { return -Never; }
    virtual void OnDeath(bool /*quietly*/) {}
    // Frees the callbacks (and what they capture) of a dead tween.
    virtual void ReleaseCallbacks();

    // Runs a callback, logging what escapes it.
    static void Invoke(const std::function<void()>& callback, const char* what);

private:
    friend class Sequence;
    friend class TweenSystem;
    template <class>
    friend class TweenPtr;

    struct Callbacks {
        std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;
    };

    void AcquireReference() { ++_references; }
    bool ReleaseReference() { return --_references == 0; }

    Callbacks& EnsureCallbacks();
    void Fire(std::function<void()> Callbacks::*callback, const char* what);
    void RequireTimingOpen(const char* setting) const;

    bool Alive() const { return (!_linked || _link.Get() != nullptr) && TargetAlive(); }
    bool Endless() const { return _loops < 0 && _duration > 0; }
    int64_t EffectiveLoops() const { return _duration == 0 ? 1 : _loops; }
    int64_t Span() const;
    bool ForwardCycle(int64_t cycle) const { return _loopType == LoopType::Restart || cycle % 2 == 0; }
    Tween& Root();
    const Tween& Root() const;

    // Timeline positions are local ticks: -1 before the first arrival, then 0 to Span().
    // Boundaries split a move so that every event is handled at its own time; the tween's own start
    // is not one (it needs no split), but it is an event for the sequence that holds the tween.
    int64_t BoundaryAfter(int64_t time) const;
    int64_t BoundaryBefore(int64_t time) const;
    int64_t EventAfter(int64_t time) const { return time < _delay ? _delay : BoundaryAfter(time); }
    int64_t EventBefore(int64_t time) const { return time > Span() ? Span() : BoundaryBefore(time); }

    // Root tweens: one frame of the tween system, and runs to a time with re-entrant Complete.
    void Advance(int64_t delta);
    void RunTo(int64_t target, bool stopWhenPaused);
    // Moves to `target`, one boundary at a time.
    void MoveTo(int64_t target, bool stopWhenPaused);
    void StepForward(int64_t previous, int64_t next);
    void StepBackward(int64_t previous, int64_t next);
    // Back to before the start, showing the start, without callbacks (the holder restarts a loop).
    void Rewind();
    void Finish();
    void Die(bool quietly);
    void DieQuietly() { Root().Die(true); }

    int64_t _duration; // one cycle; a sequence's grows while it is built
    bool _hasContentEvents;
    int _references = 0;
    int _loops = 1;
    int _completedLoops = 0;
    LoopType _loopType = LoopType::Restart;
    int64_t _delay = 0;
    int64_t _time = -1;
    Tween* _parent = nullptr; // the sequence holding this step; it owns this tween
    Ref<Object> _link;
    bool _linked = false;
    bool _killed = false;
    bool _completed = false;
    bool _paused = false;
    bool _locked = false;  // has moved: timing is fixed, a sequence takes no more steps
    bool _started = false; // Startup ran
    bool _startFired = false;
    bool _moving = false;
    bool _completeRequested = false;
    std::unique_ptr<Callbacks> _callbacks;
};

} // namespace Platform
