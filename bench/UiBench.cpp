// Interface figures: dispatching one pointer event over a 500-element canvas, and laying out that
// canvas when nothing changed (targets in bench/print-figures).
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/input/EventSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/UiElements.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <string>

using namespace Platform;

namespace {
using Testing::NewElement;

constexpr int ElementCount = 500;

// 50 windows of 10 elements each (a grouped panel with an image, four buttons with labels), 500
// elements in all, spread over the screen so that a point lies in a few of them.
Canvas* BuildCanvas(int& clicks) {
    auto* root = GameObject::CreateWith(std::make_unique<RectTransform>(), "Canvas", nullptr);
    root->AddComponent<CanvasScaler>();
    auto* canvas = root->AddComponent<Canvas>();
    int made = 1;
    for (int w = 0; made < ElementCount; ++w) {
        Vector2 corner{float(w % 5) * 200, float(w / 5) * 180};
        auto* panel = NewElement("Window" + std::to_string(w), root->transform(), corner, {300, 300});
        panel->gameObject().AddComponent<Image>();
        panel->gameObject().AddComponent<CanvasGroup>();
        ++made;
        for (int b = 0; b < 4 && made < ElementCount; ++b) {
            auto* button = NewElement("Button", *panel, {float(b % 2) * 150, float(b / 2) * 150}, {140, 140});
            button->gameObject().AddComponent<Image>();
            button->gameObject().AddComponent<Button>()->onClick.Add([&clicks] { ++clicks; });
            auto* label = NewElement("Label", *button, {10, 10}, {120, 40});
            label->gameObject().AddComponent<Text>()->SetRaycastTarget(false);
            made += 2;
        }
    }
    canvas->UpdateLayout();
    return canvas;
}

// One press: the ray cast over every element, then the handler search and the button's press.
void BM_UiPointerDispatch500(benchmark::State& state) {
    Engine engine;
    int clicks = 0;
    BuildCanvas(clicks);
    EventSystem& events = EventSystem::Get();
    Vector2 point{560, 1000};
    for (auto _ : state) {
        events.Enqueue({PointerAction::Down, point});
        events.OnInput();
        state.PauseTiming();
        events.Enqueue({PointerAction::Up, point});
        events.OnInput();
        state.ResumeTiming();
    }
    benchmark::DoNotOptimize(clicks);
}
BENCHMARK(BM_UiPointerDispatch500)->Unit(benchmark::kMicrosecond);

// A frame's layout pass over the canvas when nothing moved.
void BM_UiLayoutUnchanged500(benchmark::State& state) {
    Engine engine;
    int clicks = 0;
    Canvas* canvas = BuildCanvas(clicks);
    for (auto _ : state) {
        canvas->UpdateLayout();
    }
    // Seconds per element per frame.
    state.counters["per_element"] = benchmark::Counter(
        double(ElementCount), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_UiLayoutUnchanged500)->Unit(benchmark::kMicrosecond);

} // namespace
