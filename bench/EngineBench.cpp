// Engine core figures: update dispatch, Instantiate, Event raise, Ref resolve.
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Template.h"
#include "platform/engine/Transform.h"

#include <benchmark/benchmark.h>

using namespace Platform;

namespace {

class Counter final : public Component {
public:
    void Update() override { ++ticks; }
    int ticks = 0;
};

// Times whole engine steps over many components whose Update does almost nothing, so the figure is
// mostly the cost of reaching them. The counter divides by components and frames: a 50 microsecond
// step over 10000 components gives 5 nanoseconds each.
void BM_UpdateDispatch(benchmark::State& state) {
    const int objects = int(state.range(0));
    Engine engine;
    for (int i = 0; i < objects; ++i) {
        GameObject::Create("Object")->AddComponent<Counter>();
    }
    engine.Step(0.0); // run Start once so that every component is in the update pass
    for (auto _ : state) {
        engine.Step(1.0 / 60);
    }
    // Seconds per component per frame; print-figures shows it in nanoseconds.
    state.counters["per_component"] = benchmark::Counter(
        double(objects), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_UpdateDispatch)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_Instantiate20(benchmark::State& state) {
    Engine engine;
    // One root and 19 slots make the 20 objects, each with its own Counter.
    Template prefab("Formation", [](GameObject& root) {
        root.AddComponent<Counter>();
        for (int i = 0; i < 19; ++i) {
            auto* child = GameObject::Create("Slot", root.transform());
            child->transform().SetLocalPosition({float(i), 0, 0});
            child->AddComponent<Counter>();
        }
    });
    int built = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Instantiate(prefab));
        // Clearing the scene after 500 builds keeps it from growing without limit, at about 10000
        // objects. Destroying and the zero-length step after it happen while the clock is paused,
        // so only building is measured.
        if (++built == 500) {
            state.PauseTiming();
            for (GameObject* root : engine.scenes().active().GetRootGameObjects()) {
                Object::Destroy(root);
            }
            engine.Step(0.0);
            built = 0;
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_Instantiate20)->Unit(benchmark::kMicrosecond);

void BM_EventRaise8(benchmark::State& state) {
    Event<int> event;
    int sum = 0;
    for (int i = 0; i < 8; ++i) {
        // The handlers hold a reference to sum, so it has to outlive the last Invoke.
        event.Add([&sum](int value) { sum += value; });
    }
    for (auto _ : state) {
        event.Invoke(1);
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_EventRaise8);

void BM_RefResolve(benchmark::State& state) {
    Engine engine;
    auto* object = GameObject::Create("Target");
    Ref<GameObject> ref(object);
    for (auto _ : state) {
        // The result is not used otherwise, and without this the compiler could drop the lookup
        // being measured.
        benchmark::DoNotOptimize(ref.Get());
    }
}
BENCHMARK(BM_RefResolve);

} // namespace
