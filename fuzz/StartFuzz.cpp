// libFuzzer target for the game's start from a save: every input that the save reader accepts is put in
// a fresh data folder as "data", and the shipped game boots from it headless, as a player's phone would.
// Whatever the file holds, the start must reach its first scene (the flight, or the folding of the first
// plane), the flight must start with its one plane and still fly a second later, and no start-up phase
// may fail. Inputs the reader refuses are the save reader target's business.
#include "content/BootScene.h"
#include "content/FoldingScene.h"
#include "content/Scenes.h"
#include "content/flight/FlightScene.h"
#include "core/registry/ManagersHolder.h"
#include "core/startup/GameInitializer.h"
#include "core/storage/BinarySerializer.h"
#include "core/storage/DataStorage.h"
#include "core/ui/windows/WindowsManager.h"
#include "gameplay/flight/MovementController.h"
#include "gameplay/flight/PlanesManager.h"
#include "gameplay/skins/SkinType.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/input/InputScript.h"
#include "platform/resources/Resources.h"
#include "platform/sdk/SdkRegistry.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/Preferences.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>

using namespace Platform;
using Core::GameInitializer;
using Core::ManagersSystem::ManagersHolder;

namespace {

void Check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "start fuzz: %s\n", what);
        std::abort();
    }
}

bool Readable(std::span<const std::byte> bytes) {
    try {
        Core::DataStorage::BinarySerializer::Deserialize<Core::DataStorage::DataStorage>(bytes);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

const std::filesystem::path& Folder() {
    static const std::filesystem::path folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "tolvane-start-fuzz-XXXXXX").string();
        Check(::mkdtemp(pattern.data()) != nullptr, "cannot make a data folder");
        DataFolder::SetOverride(pattern);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(Folder(), ignored);
        });
        return std::filesystem::path(pattern);
    }();
    return folder;
}

// What the boot leaves in the process, forgotten before the next input.
void Forget() {
    for (int phase : {6, 7, 9, 10, 12}) {
        GameInitializer::SetManagerFactory(phase, nullptr);
    }
    GameInitializer::SetPhaseAction(11, nullptr);
    Sdk::SdkRegistry::Reset();
    ManagersHolder::ClearForTests();
    Resources::Clear();
}

void Start(std::span<const std::byte> bytes) {
    for (const auto& entry : std::filesystem::directory_iterator(Folder())) {
        std::filesystem::remove_all(entry.path());
    }
    AtomicFile::Write(Folder() / "data", bytes);
    Preferences::Reload();
    Preferences::SetInt(GameInitializer::PrivacyPolicyKey, 1);
    {
        Engine engine;
        Content::RegisterScenes(engine.scenes());
        engine.StartScene(Content::BootScene::Name);
        auto scene = [&] { return engine.scenes().GetActiveScene().name; };
        bool started = engine.RunUntil(
            [&] { return scene() == Content::FlightScene::Name || scene() == Content::FoldingScene::Name; },
            10);
        Check(!GameInitializer::StartFailed(), "a start-up phase failed");
        Check(started, "the start never reached its first scene");
        if (scene() == Content::FlightScene::Name) {
            engine.RunFrames(2);
            GameObject* planes = GameObject::Find("Planes");
            Check(planes != nullptr, "the flight has no plane group");
            auto* group = planes->GetComponent<Gameplay::Fly::PlanesManager>();
            Check(group != nullptr && group->PlanesCount() == 1, "the flight does not start with one plane");
            InputScript::Step tap;
            tap.kind = InputScript::Step::Kind::Tap;
            tap.path = "startButton";
            engine.AddSystem<InputScript>(std::vector<InputScript::Step>{tap});
            engine.RunFor(1);
            auto* movement = GameObject::Find("Carrier")->GetComponent<Gameplay::Fly::MovementController>();
            Check(movement != nullptr && !movement->stopped(), "the flight stopped at once");
        }
        engine.NotifyQuit();
    }
    Forget();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        Log::SetConsoleLevel(LogLevel::Off);
        Gameplay::Skins::RegisterSkinSaveTypes();
        (void)Folder();
        return true;
    }();
    (void)ready;
    std::span<const std::byte> bytes(reinterpret_cast<const std::byte*>(data), size);
    if (Readable(bytes)) {
        Start(bytes);
    }
    return 0;
}
