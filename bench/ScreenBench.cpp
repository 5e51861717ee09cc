// Frames of the shipped game's window screens on the software renderer at 540 x 960: the privacy window
// and the loading screen of the boot scene, each menu over the start screen, and each result window over the
// moving flight beside the flight frame of the same run; the memory a shown window keeps (growth from game
// second 5 to 60); the floor of an empty scene beside a raw clear and swap (targets in bench/print-figures).
#include "bench/BenchWindow.h"
#include "content/BootScene.h"
#include "content/Scenes.h"
#include "core/registry/ManagersHolder.h"
#include "core/startup/GameInitializer.h"
#include "core/ui/windows/WindowsManager.h"
#include "gameplay/skins/SkinsManager.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/input/InputScript.h"
#include "platform/render/Camera.h"
#include "platform/render/gles/SdlWindow.h"
#include "platform/resources/Resources.h"
#include "platform/sdk/SdkRegistry.h"
#include "platform/ui/CanvasGroup.h"
#include "support/BootedGameReset.h"
#include "support/ScriptedTap.h"
#include "support/TempDataFolder.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

using namespace Platform;
using Core::ManagersSystem::ManagersHolder;
using Core::UI::Windows::WindowsManager;

namespace {

constexpr int Frames = 40;
// What a window over the flight adds: this many alternations of stretches of this many frames.
constexpr int Alternations = 12;
constexpr int StretchFrames = 8;

using Bench::OpenWindow;

// Median real milliseconds of `count` frames of 1/60 s, each drawn to the end.
double MedianFrame(Engine& engine, Gles::SdlWindow& window, int count = Frames) {
    std::vector<double> frames;
    for (int i = 0; i < count; ++i) {
        auto start = std::chrono::steady_clock::now();
        engine.Step(1.0 / 60);
        window.Finish();
        frames.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::nth_element(frames.begin(), frames.begin() + long(frames.size() / 2), frames.end());
    return frames[frames.size() / 2];
}

// Resident memory of the process, in megabytes.
double ResidentMegabytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::stod(line.substr(6)) / 1024;
        }
    }
    return 0;
}

bool Found(const char* path) {
    return InputScript::FindByPath(path) != nullptr;
}

void BM_WindowScreens(benchmark::State& state) {
    Log::SetConsoleLevel(LogLevel::Off);
    Tests::TempDataFolder data;
    ManagersHolder::ClearForTests();
    Sdk::SdkRegistry::Reset();
    {
        Engine engine;
        std::string error;
        auto* window = OpenWindow(engine, 540, 960, error);
        if (window == nullptr) {
            state.SkipWithError(("no OpenGL ES window: " + error).c_str());
            return;
        }
        Bench::RegisterShippedScenes(engine);
        engine.StartScene(Content::BootScene::Name);
        if (!engine.RunUntil([] { return Found("PrivacyPolicyWindow/acceptButton"); }, 5)) {
            state.SkipWithError("the privacy window did not open");
            return;
        }
        for (auto _ : state) {
            engine.RunFor(0.5); // fully shown
            state.counters["privacy_ms"] = MedianFrame(engine, *window);
            // The memory a shown window keeps: from game second 5 to 60 of showing it.
            engine.RunFor(4.5 - 0.5 - double(Frames) / 60);
            double at5 = ResidentMegabytes();
            for (int i = 0; i < 55 * 60; ++i) {
                engine.Step(1.0 / 60);
            }
            window->Finish();
            state.counters["window_memory_growth_mb"] = ResidentMegabytes() - at5;

            // The loading screen: its bar fills and its dots hop for the second after the consent (the
            // privacy window closes at once); the frames of its middle.
            Testing::TapByPath(engine, "PrivacyPolicyWindow/acceptButton", 0.35);
            state.counters["loading_ms"] = MedianFrame(engine, *window, 30);
            if (!engine.RunUntil(
                    [&] {
                        return engine.scenes().GetActiveScene().name == Core::GameInitializer::FlightScene;
                    },
                    10)) {
                state.SkipWithError("the flight scene did not load");
                return;
            }
            engine.RunFor(1.5);
            auto& windows = ManagersHolder::GetManager<WindowsManager>();
            state.counters["start_screen_ms"] = MedianFrame(engine, *window);
            // A window's median frame, 0.8 s after it opened (the level complete window's bar is still
            // filling then). Over the flight, what it adds to the flight's frame: the flight behind changes
            // as it goes on and the machine's load drifts, so short stretches with the window shown and
            // with it veiled (a group of no opacity on its root: nothing of it drawn, its scripts going on)
            // alternate, each shown stretch is set against the veiled ones on either side, and the median
            // of those differences counts.
            auto shown = [&](const std::string& name, Core::UI::Windows::WindowArgs args, const char* counter,
                             bool overFlight) {
                windows.Open(name, std::move(args));
                engine.RunFor(0.8);
                if (!overFlight) {
                    state.counters[counter] = MedianFrame(engine, *window);
                } else {
                    GameObject* root = InputScript::FindByPath(name);
                    CanvasGroup* veil = root != nullptr ? root->AddComponent<CanvasGroup>() : nullptr;
                    if (veil == nullptr) {
                        state.SkipWithError(("no " + name + " to veil").c_str());
                        return;
                    }
                    // The first frames after a switch draw what the frames after them reuse.
                    auto stretch = [&](float alpha) {
                        veil->SetAlpha(alpha);
                        engine.Step(1.0 / 60);
                        engine.Step(1.0 / 60);
                        window->Finish();
                        return MedianFrame(engine, *window, StretchFrames);
                    };
                    std::vector<double> added;
                    double veiled = stretch(0);
                    for (int i = 0; i < Alternations; ++i) {
                        const double frame = stretch(1);
                        const double next = stretch(0);
                        added.push_back(frame - (veiled + next) / 2);
                        veiled = next;
                    }
                    veil->SetAlpha(1);
                    std::nth_element(added.begin(), added.begin() + long(added.size() / 2), added.end());
                    state.counters[counter] = added[added.size() / 2];
                }
                windows.Close(name);
                engine.RunFor(0.8);
            };
            shown("SettingsWindow", {}, "settings_ms", false);
            shown("ShopWindow", {}, "shop_ms", false);

            Testing::TapByPath(engine, "startButton", 1.0);
            state.counters["flight_ms"] = MedianFrame(engine, *window);
            using SkinType = Gameplay::Skins::SkinsManager::SkinType;
            shown("LevelFailWindow", {3, std::string("Level_01")}, "level_fail_added_ms", true);
            shown("PlaneUnlockedWindow", {SkinType::Plane, 3, 4, std::function<void()>([] {})},
                  "plane_unlocked_added_ms", true);
            shown("LevelCompleteWindow", {12, std::function<void()>([] {}), 1}, "level_complete_added_ms",
                  true);
        }
        engine.NotifyQuit();
    }
    ManagersHolder::ClearForTests();
    Sdk::SdkRegistry::Reset();
    Resources::Clear();
    Testing::ForgetBootedGame();
}
BENCHMARK(BM_WindowScreens)->Unit(benchmark::kMillisecond)->Iterations(1);

// The least a frame can cost: a scene of a camera and nothing else (still, then turning so that every
// frame is drawn), beside a raw clear and swap of the same window.
void BM_EmptySceneFloor(benchmark::State& state) {
    Log::SetConsoleLevel(LogLevel::Off);
    Engine engine;
    std::string error;
    auto* window = OpenWindow(engine, 540, 960, error);
    if (window == nullptr) {
        state.SkipWithError(("no OpenGL ES window: " + error).c_str());
        return;
    }
    auto* eye = GameObject::Create("Main Camera");
    eye->SetTag("MainCamera");
    eye->AddComponent<Camera>();
    engine.RunFrames(10);
    double scene = 0, turning = 0, raw = 0;
    for (auto _ : state) {
        scene = MedianFrame(engine, *window, 60);
        // The same scene with the camera turning a little every frame: every frame is drawn.
        std::vector<double> drawn;
        for (int i = 0; i < 60; ++i) {
            eye->transform().Rotate({0, 0.2f, 0});
            auto start = std::chrono::steady_clock::now();
            engine.Step(1.0 / 60);
            window->Finish();
            drawn.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
        std::nth_element(drawn.begin(), drawn.begin() + 30, drawn.end());
        turning = drawn[30];
        std::vector<double> frames;
        for (int i = 0; i < 60; ++i) {
            auto start = std::chrono::steady_clock::now();
            glClearColor(0.5f, 0.6f, 0.7f, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            window->Swap();
            window->Finish();
            frames.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
        std::nth_element(frames.begin(), frames.begin() + 30, frames.end());
        raw = frames[30];
    }
    state.counters["empty_scene_ms"] = scene;
    state.counters["empty_scene_turning_ms"] = turning;
    state.counters["clear_swap_ms"] = raw;
    state.counters["empty_vs_clear"] = raw > 0 ? scene / raw : 0;
    state.counters["turning_vs_clear"] = raw > 0 ? turning / raw : 0;
}
BENCHMARK(BM_EmptySceneFloor)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
