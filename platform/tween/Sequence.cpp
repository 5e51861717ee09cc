/*
 * Keeps steps on one timeline and plays them as a single tween. The placing methods adopt a tween
 * or take a callback, then Place sorts it in and grows _duration. During play the base class calls
 * Apply with two playhead positions, and Apply moves the child tweens and runs the callbacks
 * between them in order. ContentEventAfter and ContentEventBefore tell the base where to stop on
 * the way. Children point back through _parent, and death is passed down to them.
 */
#include "platform/tween/Sequence.h"

#include "platform/engine/Log.h"
#include "platform/tween/TweenSystem.h"

#include <algorithm>

namespace Platform {

TweenPtr<Sequence> Sequence::Create() {
    return TweenSystem::Launch<Sequence>();
}

Sequence::Sequence() : TweenSettings<Sequence>(0, true) {}

Sequence::~Sequence() {
    // Handles to steps may outlive the sequence: they become dead tweens of their own.
    for (Step& step : _steps) {
        // A surviving handle would otherwise follow _parent into freed memory. No OnKill runs
        // here.
        if (Tween* tween = step.tween.Get()) {
            tween->_parent = nullptr;
            tween->_killed = true;
        }
    }
}

void Sequence::RequireBuildable() const {
    if (IsKilled()) {
        throw InvalidOperationException(
            "The sequence has completed or been killed: nothing can be placed in it.");
    }
    if (_locked) {
        throw InvalidOperationException(
            "The sequence has started: steps are placed before its first update.");
    }
    if (_parent != nullptr) {
        throw InvalidOperationException(
            "The sequence is placed in another sequence: it can no longer change.");
    }
}

// The checks come before the first change, so a refused tween is left as it was.
int64_t Sequence::Adopt(const TweenPtr<Tween>& tween) {
    RequireBuildable();
    Tween* child = tween.Get();
    if (child == nullptr) {
        throw ArgumentNullException("tween");
    }
    if (child == this) {
        throw InvalidOperationException("A sequence cannot be placed in itself.");
    }
    if (child->_killed) {
        throw InvalidOperationException("A completed or killed tween cannot be placed in a sequence.");
    }
    if (child->_parent != nullptr) {
        throw InvalidOperationException("The tween is placed in a sequence already.");
    }
    if (child->_locked) {
        throw InvalidOperationException("The tween has started already: only new tweens join a sequence.");
    }
    if (child->Endless()) {
        Log::Warning("An endless tween plays once inside a sequence; loop the sequence instead.");
        // Has to precede Span, which can be Never for an endless tween and would leave no end to
        // append after.
        child->_loops = 1;
    }
    child->_parent = this;
    return child->Span();
}

// Prepended steps count down from -1, so the one prepended last comes first among steps at 0. The
// duration grows only if the step ends later: with 2 s placed, a 3 s step at 1 s makes it 4 s,
// while a 0.5 s step there leaves it at 2 s.
void Sequence::Place(Step step, bool prepended) {
    step.order = prepended ? _nextPrependedOrder-- : _nextOrder++;
    auto at = std::upper_bound(_steps.begin(), _steps.end(), step, [](const Step& a, const Step& b) {
        return a.start != b.start ? a.start < b.start : a.order < b.order;
    });
    _duration = std::max(_duration, step.start + step.span);
    _lastPlacedStart = step.start;
    _steps.insert(at, std::move(step));
}

void Sequence::Shift(int64_t ticks) {
    for (Step& step : _steps) {
        step.start += ticks;
    }
    _duration += ticks;
}

TweenPtr<Sequence> Sequence::Append(const TweenPtr<Tween>& tween) {
    int64_t span = Adopt(tween);
    Place(Step{_duration, span, 0, tween, nullptr}, false);
    return TweenPtr<Sequence>(this);
}

TweenPtr<Sequence> Sequence::Join(const TweenPtr<Tween>& tween) {
    int64_t span = Adopt(tween);
    Place(Step{_lastPlacedStart, span, 0, tween, nullptr}, false);
    return TweenPtr<Sequence>(this);
}

TweenPtr<Sequence> Sequence::Insert(double atSeconds, const TweenPtr<Tween>& tween) {
    // Converted first: a negative time throws before the tween has been adopted.
    int64_t at = Ticks(atSeconds);
    int64_t span = Adopt(tween);
    Place(Step{at, span, 0, tween, nullptr}, false);
    return TweenPtr<Sequence>(this);
}

TweenPtr<Sequence> Sequence::Prepend(const TweenPtr<Tween>& tween) {
    int64_t span = Adopt(tween);
    // Makes room before placing, as the new step must not be shifted itself.
    Shift(span);
    Place(Step{0, span, 0, tween, nullptr}, true);
    return TweenPtr<Sequence>(this);
}

TweenPtr<Sequence> Sequence::AppendInterval(double seconds) {
    int64_t ticks = Ticks(seconds);
    RequireBuildable();
    // Taken before the interval is added, so a Join after it starts with the interval. After a 1 s
    // tween and a 0.5 s interval, Join places at 1 s and Append at 1.5 s.
    _lastPlacedStart = _duration;
    _duration += ticks;
    return TweenPtr<Sequence>(this);
}

TweenPtr<Sequence> Sequence::PrependInterval(double seconds) {
    int64_t ticks = Ticks(seconds);
    RequireBuildable();
    Shift(ticks);
    _lastPlacedStart = 0;
    return TweenPtr<Sequence>(this);
}

TweenPtr<Sequence> Sequence::AppendCallback(std::function<void()> callback) {
    RequireBuildable();
    Place(Step{_duration, 0, 0, nullptr, std::move(callback)}, false);
    return TweenPtr<Sequence>(this);
}

TweenPtr<Sequence> Sequence::InsertCallback(double atSeconds, std::function<void()> callback) {
    int64_t at = Ticks(atSeconds);
    RequireBuildable();
    Place(Step{at, 0, 0, nullptr, std::move(callback)}, false);
    return TweenPtr<Sequence>(this);
}

TweenPtr<Sequence> Sequence::PrependCallback(std::function<void()> callback) {
    RequireBuildable();
    Place(Step{0, 0, 0, nullptr, std::move(callback)}, true);
    return TweenPtr<Sequence>(this);
}

bool Sequence::MoveStep(Step& step, int64_t to) {
    if (Tween* tween = step.tween.Get()) {
        tween->MoveTo(std::clamp<int64_t>(to - step.start, 0, step.span), false);
    } else {
        Invoke(step.callback, "sequence callback");
    }
    return !IsKilled();
}

// The half-open ranges run a callback once per crossing. Going from 0.5 s to 1 s runs one at 1 s
// but not one at 0.5 s; turning back at 1 s skips it, since that end is now the open one. A from
// of -1 lets callbacks at 0 run.
void Sequence::Apply(int64_t from, int64_t to) {
    if (to > from) {
        // A step is reached when its span meets (from, to]; callbacks sit at a single instant.
        for (size_t i = 0; i < _steps.size(); ++i) {
            Step& step = _steps[i];
            if (step.start > to) {
                break;
            }
            if (step.start + step.span <= from) {
                continue;
            }
            if (!MoveStep(step, to)) {
                return;
            }
        }
    } else if (to < from) {
        // Backwards the span meets [to, from), last step first.
        for (size_t i = _steps.size(); i-- > 0;) {
            Step& step = _steps[i];
            if (step.start >= from || step.start + step.span < to) {
                continue;
            }
            if (!MoveStep(step, to)) {
                return;
            }
        }
    }
}

// The order matters when several steps drive the same value: the earliest step writes last, so its
// start value stands.
void Sequence::ShowStart() {
    for (size_t i = _steps.size(); i-- > 0;) {
        if (Tween* tween = _steps[i].tween.Get()) {
            tween->Rewind();
            if (IsKilled()) {
                return;
            }
        }
    }
}

// Finds the nearest event strictly after the position. Children answer in their own time, so the
// step's start is taken off and added back; Never is passed on unchanged, since adding to it would
// give a false time.
int64_t Sequence::ContentEventAfter(int64_t position) const {
    int64_t best = Never;
    for (const Step& step : _steps) {
        if (step.start > best) {
            break; // later steps start, and have their events, after the best so far
        }
        int64_t event = Never;
        if (const Tween* tween = step.tween.Get()) {
            int64_t local = tween->EventAfter(position - step.start);
            event = local >= Never ? Never : step.start + local;
        } else if (step.start > position) {
            event = step.start;
        }
        best = std::min(best, event);
    }
    return best;
}

int64_t Sequence::ContentEventBefore(int64_t position) const {
    int64_t best = -Never;
    // An early step can be long and have a later event than its successors, so the steps begun
    // before the position are all asked.
    for (const Step& step : _steps) {
        if (step.start >= position) {
            break;
        }
        int64_t event = step.start;
        if (const Tween* tween = step.tween.Get()) {
            int64_t local = tween->EventBefore(position - step.start);
            event = local <= -Never ? -Never : step.start + local;
        }
        best = std::max(best, event);
    }
    return best;
}

void Sequence::OnDeath(bool quietly) {
    for (Step& step : _steps) {
        if (Tween* tween = step.tween.Get()) {
            tween->Die(quietly);
        }
    }
}

// Dropping the functions also frees what they captured, which may include handles that keep tweens
// alive.
void Sequence::ReleaseCallbacks() {
    TweenSettings<Sequence>::ReleaseCallbacks();
    for (Step& step : _steps) {
        step.callback = nullptr;
        if (Tween* tween = step.tween.Get()) {
            tween->ReleaseCallbacks();
        }
    }
}

} // namespace Platform
