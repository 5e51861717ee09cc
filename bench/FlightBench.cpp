// Flight figures: one frame of a full group in flight while a breakable wall comes apart, and whole
// levels played by `tolvane sim` (targets in bench/print-figures).
#include "app/sim/SimRunner.h"
#include "content/flight/Breakables.h"
#include "core/audio/AudioManager.h"
#include "core/audio/AudioPlayer.h"
#include "core/config/ConfigManager.h"
#include "core/config/DefaultConfig.h"
#include "core/registry/ManagersHolder.h"
#include "core/storage/DataSaveSystem.h"
#include "core/storage/DataSaveWatcher.h"
#include "core/storage/DataSaver.h"
#include "core/wallet/PlayerWallet.h"
#include "gameplay/flight/BonusManager.h"
#include "gameplay/flight/MovementController.h"
#include "gameplay/flight/PlaneController.h"
#include "gameplay/flight/PlanesManager.h"
#include "gameplay/flight/SpeedController.h"
#include "gameplay/flight/SwipeController.h"
#include "gameplay/skins/SkinsManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Template.h"
#include "platform/engine/Transform.h"
#include "platform/input/EventSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/resources/Resources.h"
#include "platform/sdk/SdkRegistry.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/Preferences.h"
#include "support/FlightManagers.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace Platform;
using Core::ManagersSystem::ManagersHolder;

namespace {

constexpr int FullGroup = 50; // formation slots, all of them flying

// A data folder of its own for the benchmark's saves and preferences, gone afterwards.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tolvane-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) {
            _root = pattern;
            DataFolder::SetOverride(_root);
            Preferences::Reload();
        }
    }
    ~ScratchFolder() {
        DataFolder::ClearOverride();
        Preferences::Reload();
        std::error_code ignored;
        std::filesystem::remove_all(_root, ignored);
    }
    const std::filesystem::path& path() const { return _root; }

private:
    std::filesystem::path _root;
};

// The managers a flight reads, registered as the start-up does.
void RegisterManagers(Engine& engine, const std::filesystem::path& folder, const Template& player) {
    ManagersHolder::ClearForTests();
    AudioSystem::Install(engine, AudioOutput::Null);
    auto* audio = GameObject::Create("AudioManager");
    DontDestroyOnLoad(*audio);
    audio->AddComponent<Core::Audio::AudioManager>()->audioPlayerPrefab = &player;
    Testing::RegisterFlightManagers(engine, folder / "data", "Configs/BenchFlight",
                                    R"({"planes": [{"id": 1}], "bombs": [{"id": 1}]})");
}

void FlyFullGroup(benchmark::State& state, const std::filesystem::path& folder) {
    Engine engine;
    EventSystem::Get();
    Template player("AudioPlayer", [](GameObject& root) {
        root.AddComponent<AudioSource>()->SetPlayOnAwake(false);
        root.AddComponent<Core::Audio::AudioPlayer>();
    });
    Template plane("Plane", [](GameObject& root) {
        root.SetTag("Plane");
        root.AddComponent<SphereCollider>();
        auto* body = root.AddComponent<Rigidbody>();
        body->SetIsKinematic(true);
        body->SetUseGravity(false);
        root.AddComponent<Gameplay::Fly::PlaneController>()->rigidBody = body;
    });
    RegisterManagers(engine, folder, player);
    AudioClip appear("Appear", 1000, 1, std::vector<float>(100, 0.0f));

    Gameplay::Fly::PlanesManager* group = nullptr;
    Gameplay::Fly::MovementController* movement = nullptr;
    {
        Engine::BuildScope scene(engine);
        auto* carrier = GameObject::Create("Carrier");
        movement = carrier->AddComponent<Gameplay::Fly::MovementController>();
        auto* mount = GameObject::Create("SideMount", carrier->transform());
        auto* holder = GameObject::Create("PlanesHolder", mount->transform());
        auto* swipe = GameObject::Create("InputSurface")->AddComponent<Gameplay::Fly::SwipeController>();
        movement->swipeController = swipe;
        movement->parent = &mount->transform();
        group = GameObject::Create("Planes")->AddComponent<Gameplay::Fly::PlanesManager>();
        for (int i = 0; i < FullGroup; ++i) { // ten rows of five, behind one another
            auto* marker = GameObject::Create("Slot", holder->transform());
            marker->transform().SetLocalPosition({-1.5f * float(i / 5), 0, 1.5f * float(i % 5 - 2)});
            group->planes.emplace_back(&marker->transform());
        }
        group->skins = {{1, &plane, nullptr, nullptr}};
        group->movementController = movement;
        group->planeAppearSound = &appear;
        group->planesHolder = &holder->transform();
        group->diedPlanesHolder = &GameObject::Create("DiedPlanes")->transform();
        group->swipeController = swipe;
        group->rotationPointer = &GameObject::Create("RotationPointer")->transform();
    }
    movement->Play();
    group->StartGame();
    group->bonusManager().ApplyBonus(Gameplay::Fly::BonusType::Add, FullGroup - 1);
    engine.RunFor(1.5); // grown in, climbed, banking
    if (group->PlanesCount() != FullGroup) {
        state.SkipWithError("the group did not fill its slots");
        return;
    }

    Content::Flight::LevelDescription::BreakableEntry wallEntry;
    wallEntry.columns = 8;
    wallEntry.rows = 6; // 48 crates
    auto* scenery = GameObject::Create("Scenery");
    ObjectDestruction::Destruction* wall = nullptr;
    std::vector<double> frames;
    for (auto _ : state) {
        state.PauseTiming();
        if (wall != nullptr) {
            Object::Destroy(&wall->gameObject());
        }
        wallEntry.position = movement->transform().position() + Vector3(3, 0, 0);
        wall = &Content::Flight::Breakables::Build(scenery->transform(), wallEntry);
        engine.Step(0); // the wall starts
        state.ResumeTiming();
        auto start = std::chrono::steady_clock::now();
        wall->Explode();
        engine.Step(1.0 / 60);
        frames.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    // The median frame, in seconds: a frame without a physics step (one in six at 60 fps) or a slow
    // outlier does not move it.
    std::nth_element(frames.begin(), frames.begin() + long(frames.size() / 2), frames.end());
    state.counters["median_frame"] = frames.empty() ? 0 : frames[frames.size() / 2];
    state.counters["planes"] = double(group->PlanesCount());
}

void BM_FlightFrameFullGroupBreaking(benchmark::State& state) {
    ScratchFolder folder;
    FlyFullGroup(state, folder.path());
    // The managers go after the scene whose components still unsubscribe from them.
    ManagersHolder::ClearForTests();
    Resources::Clear();
}
BENCHMARK(BM_FlightFrameFullGroupBreaking)->Unit(benchmark::kMicrosecond);

// Whole levels as `tolvane sim` plays them: the ratio of game time to real time over the levels alone
// (the start-up before them is left out). The first run makes a fresh player's first plane; the
// measured runs go on with the same data folder.
void BM_SimLevels(benchmark::State& state) {
    Log::SetConsoleLevel(LogLevel::Off); // the game's own lines would bury the figures
    ScratchFolder folder;
    std::FILE* sink = std::fopen("/dev/null", "w");
    auto play = [&](int levels) {
        App::Sim::SimOptions options;
        options.levels = levels;
        options.seed = 3;
        App::Sim::SimRunner runner(options, sink);
        int exit = runner.Run();
        ManagersHolder::ClearForTests();
        Sdk::SdkRegistry::Reset();
        Resources::Clear();
        return std::pair{exit, runner.summary()};
    };
    if (play(1).first != 0) {
        std::fclose(sink);
        state.SkipWithError("tolvane sim did not finish a level (is the flight scene part of the game?)");
        return;
    }
    double simSeconds = 0, wallMs = 0, botMs = 0;
    for (auto _ : state) {
        auto [exit, summary] = play(3);
        if (exit != 0) {
            state.SkipWithError("tolvane sim stopped short");
            break;
        }
        simSeconds += summary.simSeconds;
        wallMs += summary.wallMs;
        botMs += summary.botWallMs;
    }
    std::fclose(sink);
    state.counters["speedup"] = wallMs > 0 ? simSeconds / (wallMs / 1000) : 0;
    // The game's own cost and the simulated player's, apart.
    state.counters["game_speedup"] = wallMs > botMs ? simSeconds / ((wallMs - botMs) / 1000) : 0;
    state.counters["bot_share"] = wallMs > 0 ? botMs / wallMs : 0;
    state.counters["game_ms_per_level"] = (wallMs - botMs) / 3 / double(state.iterations());
    state.counters["bot_ms_per_level"] = botMs / 3 / double(state.iterations());
    state.counters["sim_seconds_per_level"] = simSeconds / 3 / double(state.iterations());
}
BENCHMARK(BM_SimLevels)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
