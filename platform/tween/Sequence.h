#pragma once

#include "platform/tween/TweenSettings.h"

#include <functional>
#include <vector>

namespace Platform {

// A timeline of tweens, nested sequences, intervals and callbacks.
// - Append places a step after everything so far; Join starts a step together with the step placed last
//   (any placement counts, intervals and callbacks included); Insert places it at a time from the start;
//   Prepend places it before everything, moving the rest later.
// - The sequence lasts until the end of its longest step (or interval).
// - Steps are placed before the sequence starts playing (its first update); placing afterwards, placing
//   into a killed sequence or into one that is itself placed, and placing a tween that has started, is
//   placed already or has been killed, are invalid operations.
// - A placed tween takes its start value when the sequence reaches it, and is controlled by the sequence
//   from then on (its own Kill, Pause and the like do nothing). An endless tween plays once inside a
//   sequence: loop the sequence instead.
// - Steps that share an instant run in placement order; a prepended step comes before everything else
//   at its time. Callback steps run whenever the playhead crosses them, backwards too in back-and-forth
//   loops. A restarting loop puts every step back to its start (last step first) without callbacks.
// - If a placed tween's target has been destroyed when the sequence reaches it, the whole sequence dies
//   quietly.
class Sequence final : public TweenSettings<Sequence> {
public:
    // An empty sequence; it starts on the next tween update.
    static TweenPtr<Sequence> Create();

    Sequence();
    ~Sequence() override;

    TweenPtr<Sequence> Append(const TweenPtr<Tween>& tween);
    TweenPtr<Sequence> Join(const TweenPtr<Tween>& tween);
    TweenPtr<Sequence> Insert(double atSeconds, const TweenPtr<Tween>& tween);
    TweenPtr<Sequence> Prepend(const TweenPtr<Tween>& tween);
    TweenPtr<Sequence> AppendInterval(double seconds);
    TweenPtr<Sequence> PrependInterval(double seconds);
    TweenPtr<Sequence> AppendCallback(std::function<void()> callback);
    TweenPtr<Sequence> InsertCallback(double atSeconds, std::function<void()> callback);
    TweenPtr<Sequence> PrependCallback(std::function<void()> callback);

    // Tweens and callbacks placed so far.
    size_t StepCount() const { return _steps.size(); }

protected:
    void Apply(int64_t from, int64_t to) override;
    void ShowStart() override;
    int64_t ContentEventAfter(int64_t position) const override;
    int64_t ContentEventBefore(int64_t position) const override;
    void OnDeath(bool quietly) override;
    void ReleaseCallbacks() override;

private:
    struct Step {
        int64_t start;
        int64_t span;  // 0 for callbacks
        int64_t order; // placement order among steps at the same start; prepended steps go first
        TweenPtr<Tween> tween;
        std::function<void()> callback;
    };

    void RequireBuildable() const;
    // Checks and adopts a tween; its span (delay and every cycle) in ticks.
    int64_t Adopt(const TweenPtr<Tween>& tween);
    void Place(Step step, bool prepended);
    void Shift(int64_t ticks);
    // Brings one step to the playhead `to` (a tween moved there, a callback run); false once the
    // sequence has been killed by it.
    bool MoveStep(Step& step, int64_t to);

    std::vector<Step> _steps; // by start, then order
    int64_t _lastPlacedStart = 0;
    int64_t _nextOrder = 0;
    int64_t _nextPrependedOrder = -1;
};

} // namespace Platform
