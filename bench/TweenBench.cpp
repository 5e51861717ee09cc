// Tween figures: an update of 10,000 running float tweens, and building and starting a 10-step
// sequence (targets in bench/print-figures).
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/tween/Tweens.h"

#include <benchmark/benchmark.h>
#include <vector>

using namespace Platform;

namespace {

void BM_TweenUpdate(benchmark::State& state) {
    const auto count = size_t(state.range(0));
    Engine engine;
    std::vector<float> values(count);
    for (float& value : values) {
        Tweens::To([&value] { return value; }, [&value](float v) { value = v; }, 1.0f, 1e6);
    }
    engine.Step(1.0 / 60); // every tween has started
    for (auto _ : state) {
        engine.Step(1.0 / 60);
    }
    benchmark::DoNotOptimize(values.data());
    // Seconds per tween per update.
    state.counters["per_tween"] = benchmark::Counter(
        double(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TweenUpdate)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Ten steps of the kinds window animations use (appended, joined and inserted tweens, an interval and
// a callback), started by the next tween update, then killed.
void BM_SequenceBuildAndStart10(benchmark::State& state) {
    Engine engine;
    Transform& transform = GameObject::Create("Panel")->transform();
    int calls = 0;
    for (auto _ : state) {
        auto sequence = Sequence::Create();
        sequence->Append(Tweens::LocalMove(transform, {1, 0, 0}, 0.3))
            ->Join(Tweens::Scale(transform, 1.2f, 0.3))
            ->Append(Tweens::LocalMoveY(transform, 2, 0.2))
            ->Insert(0.1, Tweens::LocalRotate(transform, {0, 90, 0}, 0.4))
            ->AppendInterval(0.1)
            ->Append(Tweens::Scale(transform, 1.0f, 0.2))
            ->Join(Tweens::LocalMoveX(transform, 0, 0.2))
            ->Insert(0.05, Tweens::LocalMoveZ(transform, 3, 0.1))
            ->Append(Tweens::LocalRotateQuaternion(transform, Math::Identity(), 0.1))
            ->AppendCallback([&calls] { ++calls; });
        engine.Step(1.0 / 60);
        sequence->Kill();
    }
    benchmark::DoNotOptimize(calls);
}
BENCHMARK(BM_SequenceBuildAndStart10)->Unit(benchmark::kMicrosecond);

} // namespace
