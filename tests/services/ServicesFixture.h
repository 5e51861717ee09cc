#pragma once

#include "core/registry/ManagersHolder.h"
#include "platform/sdk/AccountSettings.h"
#include "platform/sdk/AnalyticsJournal.h"
#include "platform/sdk/LocalClock.h"
#include "platform/sdk/SdkRegistry.h"
#include "support/EngineFixture.h"
#include "support/TempDataFolder.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace Testing {

// A fresh engine, data folder, registry and set of SDK stand-ins per test. The account values come
// from the settings file under assets/.
class ServicesTest : public EngineTest {
protected:
    Tests::TempDataFolder data;

    void SetUp() override {
        Core::ManagersSystem::ManagersHolder::ClearForTests();
        Platform::Sdk::SdkRegistry::Reset();
        Platform::Sdk::AccountSettings::Reload();
    }
    void TearDown() override {
        EngineTest::TearDown();
        Platform::Sdk::SdkRegistry::Reset();
        Core::ManagersSystem::ManagersHolder::ClearForTests();
        Platform::Sdk::LocalClock::SetOverride({});
    }

    // The names of the events a journal holds ("event" of each line that has one), in order.
    static std::vector<std::string> Events(const std::string& service) {
        std::vector<std::string> names;
        for (const auto& line : Platform::Sdk::AnalyticsJournal::Read(service)) {
            if (line.contains("event")) {
                names.push_back(line["event"].get<std::string>());
            }
        }
        return names;
    }
    // The lines of a journal that carry the named event.
    static std::vector<nlohmann::ordered_json> Lines(const std::string& service, const std::string& event) {
        std::vector<nlohmann::ordered_json> found;
        for (auto& line : Platform::Sdk::AnalyticsJournal::Read(service)) {
            if (line.value("event", "") == event) {
                found.push_back(std::move(line));
            }
        }
        return found;
    }
};

} // namespace Testing
