#include "app/AppOptions.h"
#include "app/Offscreen.h"
#include "app/ToolCommands.h"
#include "app/sim/SimRunner.h"
#include "app/sim/Sweep.h"
#include "content/BootScene.h"
#include "content/Scenes.h"
#include "content/Theme.h"
#include "core/startup/GameInitializer.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/TypeName.h"
#include "platform/input/EventSystem.h"
#include "platform/input/InputRecorder.h"
#include "platform/input/InputScript.h"
#include "platform/render/gles/GlesRenderer.h"
#include "platform/render/gles/SdlWindow.h"
#include "platform/sdk/AdMediationStandIn.h"
#include "platform/sdk/SdkRegistry.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/Preferences.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

std::atomic<bool> quitSignal{false};

void OnSignal(int) {
    quitSignal = true;
}

// Turns Ctrl-C and SIGTERM into a clean quit at the next frame, so that saves finish.
class SignalWatcher final : public Platform::EngineSystem {
public:
    void OnInput() override {
        if (quitSignal) {
            Platform::Engine::Current().RequestQuit();
        }
    }
};

// The process's own start, near enough: the first static initialisation of this program (the dynamic
// loader's work before it is not counted here; the start-up benchmark times from the spawn).
const auto programStart = std::chrono::steady_clock::now();

// Logs once, after the first frame has been drawn and shown (the window finishes its first frame before
// it returns): the mark the start-up benchmark waits for. Added after the window, so it renders after it.
class FirstFrameMark final : public Platform::EngineSystem {
public:
    void OnRender() override {
        if (!_shown) {
            _shown = true;
            auto elapsed =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - programStart);
            Platform::Log::Info("First frame shown {:.0f} ms after the program started", elapsed.count());
        }
    }

private:
    bool _shown = false;
};

// This program's own file, to run it again (a gallery plays each size in a process of its own).
std::string SelfPath(const char* argv0) {
    std::error_code error;
    auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string(argv0) : self.string();
}

int Play(const App::AppOptions& options, Platform::InputScript::Script script) {
    Platform::Engine engine;
    // Once, before anything draws: every launch plays its own random game unless a seed is given.
    uint32_t seed = options.seed ? *options.seed : Platform::Random::NondeterministicSeed();
    Platform::Random::InitState(seed);
    Platform::Log::Info("Random seed: {}", seed);
    Platform::Sdk::SdkRegistry::SetAdMediation(
        std::make_shared<Platform::Sdk::AdMediationStandIn>(options.adNetwork));
    const bool screenshot = !options.screenshot.empty();
    Platform::Gles::SdlWindow* window = nullptr;
    if (!options.headless || screenshot) {
        if (screenshot) {
            App::PreferOffscreenWithoutDisplay();
        }
        // The theme names the interface's fonts; they are made into the renderer's atlas with the window.
        try {
            Content::Theme::Get();
        } catch (const std::exception& error) {
            Platform::Log::Error("The interface's theme cannot be read: {}", error.what());
            return App::RuntimeFailure;
        }
        // The font's atlas and the interface's sprites are made once and kept for later starts.
        // The build makes them beside the executable, so that a first launch finds them too.
        Platform::Gles::GlesRenderer::SetCacheFolder(Platform::DataFolder::Path() / "cache",
                                                     std::filesystem::path(SelfPath("")).parent_path() /
                                                         "shipped-cache");
        Platform::Gles::SdlWindow::Settings settings;
        settings.width = options.windowWidth;
        settings.height = options.windowHeight;
        settings.hidden = screenshot;
        std::string error;
        window = Platform::Gles::SdlWindow::Open(engine, settings, error);
        if (window == nullptr) {
            if (screenshot) {
                Platform::Log::Error("No window for the screenshot: {}", error);
                return App::RuntimeFailure;
            }
            Platform::Log::Info("No window ({}); playing headless.", error);
        }
    }
    // One order of input for every run: the script's steps, then the event system, which dispatches them
    // (and the window's) in the same frame; the recorder sees what was dispatched.
    const bool scripted = !script.steps.empty() || !script.frames.empty();
    const bool replay = !script.frames.empty();
    if (scripted) {
        engine.AddSystem<Platform::InputScript>(std::move(script.steps));
        engine.PlayFrameLengths(std::move(script.frames));
    }
    Platform::EventSystem::Get();
    Platform::InputRecorder* recorder = nullptr;
    if (!options.record.empty()) {
        recorder = &engine.AddSystem<Platform::InputRecorder>(options.record);
    }
    engine.AddSystem<SignalWatcher>();
    engine.AddSystem<FirstFrameMark>();
    Platform::Preferences::SaveOnQuit(engine);
    // Sound plays in a window; headless runs and screenshots stay silent.
    bool audible = window != nullptr && !screenshot;
    Platform::AudioSystem::Install(engine, audible ? Platform::AudioOutput::SdlInBackground
                                                   : Platform::AudioOutput::Null);
    Content::RegisterScenes(engine.scenes());
    engine.StartScene(Content::BootScene::Name);

    if (screenshot) {
        // Exact frames at the target rate up to the asked time, then that frame as a picture.
        engine.RunFor(options.screenshotAt);
        if (Core::GameInitializer::StartFailed()) {
            engine.NotifyQuit();
            return App::RuntimeFailure;
        }
        try {
            window->SaveScreenshot(options.screenshot);
            Platform::Log::Info("Screenshot at {} s: {}", options.screenshotAt, options.screenshot);
        } catch (const std::exception& error) {
            Platform::Log::Error("Screenshot failed: {}", error.what());
            engine.NotifyQuit();
            return App::RuntimeFailure;
        }
        engine.NotifyQuit();
        return App::Success;
    }
    // Only a player at the window plays frames as long as the clock measures them; a script or a headless
    // run plays exact frames (a replay, the recorded ones), so that it repeats. A window keeps to real
    // time; headless with a time limit, or a replay, runs as fast as it can.
    Platform::Engine::RunSettings run;
    run.maxSeconds = options.seconds;
    run.measure = window != nullptr && !scripted;
    run.pace = window != nullptr || (!(options.seconds >= 0) && !replay);
    run.untilFramesPlayed = replay && !(options.seconds >= 0);
    engine.Run(run);
    if (Core::GameInitializer::StartFailed()) {
        return App::RuntimeFailure;
    }
    // The recording was asked for: not getting it is a failure, not a quiet success.
    return recorder != nullptr && !recorder->written() ? App::RuntimeFailure : App::Success;
}

} // namespace

int main(int argc, char** argv) {
    App::AppOptions options;
    if (auto exit = App::ParseOptions(argc, argv, options)) {
        return *exit;
    }
    Platform::Log::SetConsoleLevel(options.logLevel);
    if (options.command == "save") {
        return App::RunSaveCommand(options.save);
    }
    if (options.command == "sim" && options.sweep) {
        return App::Sim::RunSweep(options.sweepOptions, stdout);
    }
    if (options.command == "tool") {
        return App::RunToolCommand(options.tool);
    }
    if (options.command == "cache") {
        try {
            Content::Theme::Get(); // it names the faces
            Platform::Gles::GlesRenderer::MakeCaches(options.cacheFolder);
            return App::Success;
        } catch (const std::exception& error) {
            Platform::Log::Error("The start-up caches cannot be made: {}", error.what());
            return App::RuntimeFailure;
        }
    }
    // A gallery keeps to fresh data folders of its own.
    if (options.command == "gallery") {
        try {
            return App::Gallery::Run(options.gallery, SelfPath(argv[0]));
        } catch (...) {
            Platform::Log::Error("tolvane gallery stopped: {}",
                                 Platform::DescribeException(std::current_exception()));
            return App::RuntimeFailure;
        }
    }

    try {
        if (!options.dataDir.empty()) {
            Platform::DataFolder::SetOverride(options.dataDir);
        }
        auto folder = Platform::DataFolder::Ensure();
        Platform::Log::Info("Data folder: {}", folder.string());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "tolvane: %s\n", error.what());
        return App::BadArguments;
    }

    Platform::InputScript::Script script;
    if (!options.script.empty()) {
        try {
            script = Platform::InputScript::LoadScript(options.script);
        } catch (const Platform::InputScriptError& error) {
            std::fprintf(stderr, "tolvane: %s\n", error.what());
            return App::BadArguments;
        }
    }

    if (options.command == "sim") {
        options.sim.adNetwork = options.adNetwork;
        options.sim.useScript = !options.script.empty();
        options.sim.script = std::move(script.steps);
        options.sim.frames = std::move(script.frames);
        try {
            return App::Sim::SimRunner(std::move(options.sim), stdout).Run();
        } catch (...) {
            Platform::Log::Error("tolvane sim stopped: {}",
                                 Platform::DescribeException(std::current_exception()));
            return App::RuntimeFailure;
        }
    }

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    try {
        return Play(options, std::move(script));
    } catch (...) {
        Platform::Log::Error("Tolvane stopped: {}", Platform::DescribeException(std::current_exception()));
        return App::RuntimeFailure;
    }
}
