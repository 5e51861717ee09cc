// The shipped game's busiest level in flight on the software renderer, at 540 x 960 and 1080 x 1920: the
// median frame (a frame is the game's update and its drawing, finished), the most draw calls of a frame
// and the world's triangles in the median frame, beside an empty scene's floor and a raw clear and swap
// (targets in bench/print-figures).
#include "bench/BenchWindow.h"
#include "content/BootScene.h"
#include "content/Scenes.h"
#include "core/registry/ManagersHolder.h"
#include "core/startup/GameInitializer.h"
#include "core/storage/DataSaver.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/input/InputScript.h"
#include "platform/net/Boxed.h"
#include "platform/render/gles/GlesRenderer.h"
#include "platform/render/gles/SdlWindow.h"
#include "support/BootedGameReset.h"
#include "support/ScriptedTap.h"
#include "support/TempDataFolder.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

using namespace Platform;
using Core::ManagersSystem::ManagersHolder;

namespace {

// The level with the most rings and obstacles (Level_19: 63 rings, 14 obstacles).
constexpr int BusiestLevelIndex = 18;
// Five runs of 60 frames give 300 measured frames per iteration. At 1/60 s a step, each run covers
// one game second, so the figures span five consecutive seconds of the flight.
constexpr int Runs = 5;
constexpr int FramesPerRun = 60;

// Takes a copy because nth_element reorders its input. The list must not be empty; with an even
// count the upper of the two middle values is returned, e.g. index 30 of 60 frames.
double Median(std::vector<double> values) {
    std::nth_element(values.begin(), values.begin() + long(values.size() / 2), values.end());
    return values[values.size() / 2];
}

// Boots the game as a player would, through the privacy window and the start button, then times
// frames of the running flight. Each step waits for the control it taps to exist, and a wait that
// runs out skips the benchmark with an error.
void ShippedFlight(benchmark::State& state, int width, int height) {
    Log::SetConsoleLevel(LogLevel::Off);
    // Declared outside the engine's block, so it outlives the engine.
    Tests::TempDataFolder data;
    ManagersHolder::ClearForTests();
    {
        Engine engine;
        std::string error;
        auto* window = Bench::OpenWindow(engine, width, height, error);
        if (window == nullptr) {
            state.SkipWithError(("no OpenGL ES window: " + error).c_str());
            return;
        }
        Bench::RegisterShippedScenes(engine, BusiestLevelIndex);
        engine.StartScene(Content::BootScene::Name);
        auto found = [](const char* path) { return InputScript::FindByPath(path) != nullptr; };
        if (!engine.RunUntil([&] { return found("PrivacyPolicyWindow/acceptButton"); }, 5)) {
            state.SkipWithError("the privacy window did not open");
            return;
        }
        Testing::TapByPath(engine, "PrivacyPolicyWindow/acceptButton");
        if (!engine.RunUntil([&] { return found("startButton"); }, 10)) {
            state.SkipWithError("the flight scene did not load");
            return;
        }
        engine.RunFor(0.5);
        // Into the level: the first rings and obstacles come into view.
        Testing::TapByPath(engine, "startButton", 2.0);
        // Holds one median per run, while triangles below gathers one value per frame over all
        // runs.
        std::vector<double> medians;
        int drawCalls = 0;
        std::vector<double> triangles;
        for (auto _ : state) {
            for (int run = 0; run < Runs; ++run) {
                std::vector<double> frames;
                for (int i = 0; i < FramesPerRun; ++i) {
                    // The clock is read again only after Finish, so the time includes the drawing
                    // and not just the update. The draw call and triangle counts are read after
                    // that, outside the timed span.
                    auto start = std::chrono::steady_clock::now();
                    engine.Step(1.0 / 60);
                    window->Finish();
                    frames.push_back(
                        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                            .count());
                    drawCalls = std::max(drawCalls, window->lastDrawCalls());
                    triangles.push_back(double(window->renderer().lastTriangles()));
                }
                medians.push_back(Median(frames));
            }
            // Taken after the timed runs, so it does not touch the frame figures. The width in the
            // name keeps the two sizes apart: a value of "shot" gives shot-540.png and
            // shot-1080.png.
            if (const char* shot = std::getenv("TOLVANE_BENCH_SCREENSHOT")) {
                window->SaveScreenshot(std::string(shot) + "-" + std::to_string(width) + ".png");
            }
        }
        // Sorting puts the middle of the five run medians at index 2 and the extremes at the ends.
        // The low and high counters are therefore the fastest and slowest run, not single frames.
        std::sort(medians.begin(), medians.end());
        state.counters["frame_ms"] = medians[medians.size() / 2];
        state.counters["frame_low_ms"] = medians.front();
        state.counters["frame_high_ms"] = medians.back();
        state.counters["draw_calls"] = drawCalls;
        state.counters["triangles"] = Median(triangles);
        engine.NotifyQuit();
    }
    // Runs after the block above has closed, when the engine is already destroyed.
    Testing::ForgetBootedGame();
}

void BM_ShippedFlightFrame(benchmark::State& state) {
    ShippedFlight(state, 540, 960);
}
// One iteration is enough because ShippedFlight repeats its runs itself and reports through
// counters; another iteration would measure a later stretch of the same flight.
BENCHMARK(BM_ShippedFlightFrame)->Unit(benchmark::kMillisecond)->Iterations(1);

// Four times the pixels of the smaller size with the same level and steps, so comparing the two
// shows how the frame time grows with resolution.
void BM_ShippedFlightFrameFullHd(benchmark::State& state) {
    ShippedFlight(state, 1080, 1920);
}
BENCHMARK(BM_ShippedFlightFrameFullHd)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
