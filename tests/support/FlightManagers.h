/*
 * Puts together the managers a flight reads and hands back the ones a test may want to inspect. A
 * configuration resource is registered and loaded first, with the engine stepping until the load
 * is complete. Save system, wallet, speed controller and skins then join the static
 * ManagersHolder, which keeps them until it is cleared.
 */
#pragma once

#include "core/config/ConfigManager.h"
#include "core/config/DefaultConfig.h"
#include "core/registry/ManagersHolder.h"
#include "core/storage/DataSaveSystem.h"
#include "core/storage/DataSaveWatcher.h"
#include "core/storage/DataSaver.h"
#include "core/wallet/PlayerWallet.h"
#include "gameplay/flight/SpeedController.h"
#include "gameplay/skins/SkinsManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Template.h"
#include "platform/resources/Resources.h"

#include <filesystem>
#include <memory>
#include <string>

namespace Testing {

struct FlightManagers {
    std::shared_ptr<Core::DataSaver> saver;
    std::shared_ptr<Core::DataStorage::DataSaveSystem> saves;
    // A component owned by its game object, so this plain pointer is good only while that object
    // lives; the other handles share ownership.
    Core::DataStorage::DataSaveWatcher* watcher = nullptr;
    std::shared_ptr<Gameplay::Skins::SkinsManager> skins;
};

// The managers a flight reads, registered as the start-up does: the configuration with the given "Skins"
// record (under `configPath`), the save file at `saveFile` with its value store and autosave (kept across
// scene loads), the wallet, the speed controller and the skins.
inline FlightManagers RegisterFlightManagers(Platform::Engine& engine, const std::filesystem::path& saveFile,
                                             const std::string& configPath, const std::string& skinsJson) {
    using Core::ManagersSystem::ManagersHolder;
    // The JSON is captured by value because the factory may run after the caller's string is gone.
    Platform::Resources::Register(configPath, [skinsJson] {
        auto set = std::make_unique<Core::Configs::DefaultConfig>();
        set->configs.push_back(std::make_unique<Platform::TextAsset>("Skins", skinsJson));
        return set;
    });
    auto config = std::make_shared<Core::Configs::ConfigManager>(configPath);
    auto loaded = config->Initialize();
    // Loading finishes over frames, so the engine has to run before the configuration is
    // registered for the managers below.
    engine.RunUntil([&] { return loaded.IsCompleted(); }, 2);
    ManagersHolder::AddManager(config);

    FlightManagers managers;
    managers.saver = std::make_shared<Core::DataSaver>();
    managers.saves = std::make_shared<Core::DataStorage::DataSaveSystem>(saveFile);
    managers.saves->Load();
    // The same saver is both a container of the save system and a manager of its own, so values
    // set through either route end up in one store.
    managers.saves->AddSaveContainer(managers.saver);
    ManagersHolder::AddManager(managers.saves);
    ManagersHolder::AddManager(managers.saver);
    ManagersHolder::AddManager(std::make_shared<PlayerWallet>());
    auto* watcherObject = Platform::GameObject::Create("DataSaveWatcher");
    Platform::DontDestroyOnLoad(*watcherObject);
    managers.watcher = watcherObject->AddComponent<Core::DataStorage::DataSaveWatcher>();
    ManagersHolder::AddManager(*managers.watcher);
    ManagersHolder::AddManager(std::make_shared<Gameplay::Fly::SpeedController>());
    managers.skins = std::make_shared<Gameplay::Skins::SkinsManager>();
    ManagersHolder::AddManager(managers.skins);
    return managers;
}

} // namespace Testing
