/*
 * Lets config tests describe a set as name and text pairs and work with a manager that has loaded
 * it through the normal resource path. RegisterSet comes first, then LoadedManager, which runs the
 * engine until loading ends.
 */
#pragma once

#include "core/config/ConfigManager.h"
#include "core/config/DefaultConfig.h"
#include "platform/engine/Task.h"
#include "platform/resources/Resources.h"
#include "support/EngineFixture.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Testing {

// A config set registered in memory at a resource path, and a manager loaded from it.
class ConfigTest : public EngineTest {
protected:
    static constexpr const char* SetPath = "Configs/TestConfig";

    void TearDown() override {
        EngineTest::TearDown();
        // Registrations outlast a test unless dropped, and they go only after the engine has been
        // torn down.
        Platform::Resources::Clear();
    }

    static void RegisterSet(std::vector<std::pair<std::string, std::string>> texts,
                            const std::string& path = SetPath) {
        // The loader keeps its own copy of the texts, because it runs later, when the set is asked
        // for. Each run builds a new set in the given order, duplicates included.
        Platform::Resources::Register(path, [texts] {
            auto set = std::make_unique<Core::Configs::DefaultConfig>();
            for (const auto& [name, text] : texts) {
                set->configs.push_back(std::make_unique<Platform::TextAsset>(name, text));
            }
            return set;
        });
    }

    // A manager whose Initialize has completed.
    std::unique_ptr<Core::Configs::ConfigManager> LoadedManager(const std::string& path = SetPath) {
        auto manager = std::make_unique<Core::Configs::ConfigManager>(path);
        Platform::Task<> initialized = manager->Initialize();
        // Loading advances only while the engine runs, so waiting without it would never end; the
        // 1 bounds the wait.
        engine->RunUntil([&] { return initialized.IsCompleted(); }, 1);
        // Raises the error of a failed load here, so a test never goes on with a broken manager.
        initialized.Result();
        return manager;
    }
};

} // namespace Testing
