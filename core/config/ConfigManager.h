#pragma once

#include "core/config/DefaultConfig.h"
#include "core/registry/IManager.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Task.h"
#include "platform/engine/TypeName.h"

#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace Core::Configs {

// The named JSON records designers edit (the skin catalogue, the shop's pictures), read from the config
// set once at start-up and turned into typed records on request. Main thread only.
class ConfigManager : public ManagersSystem::IManager {
public:
    // Stores the path; nothing is loaded until Initialize.
    explicit ConfigManager(std::string defaultConfigPath);

    // Loads the config set; the task completes once it is stored. A missing set leaves the manager
    // without one (the loader has warned), and every later lookup is a null-reference error.
    Platform::Task<> Initialize();

    // The text of the first config, in set order, named exactly `configName` (case-sensitive); a
    // not-found error when there is none.
    std::string GetConfig(const std::string& configName) const;

    // A new record of type T filled from the named config, or null when its text is empty. Members are
    // matched to the record's fields by exact name: members the text lacks keep the record's defaults,
    // members the record lacks are ignored. Text that is not valid JSON, or does not fit the record, is
    // a format error naming the config (and, for invalid JSON, the line and column). The text is parsed
    // afresh on every call: records are never shared. Lookup errors of GetConfig pass through.
    template <class T>
    std::shared_ptr<T> TryGetConfig(const std::string& configName) const {
        std::string text = GetConfig(configName);
        if (text.empty()) {
            return nullptr;
        }
        // The record's own from_json (found beside it) fills it; the json library stays in the source.
        auto record = std::make_shared<T>();
        Fill(configName, text, Platform::TypeName<T>(),
             [&record](const nlohmann::json& document) { from_json(document, *record); });
        return record;
    }

    const std::string& defaultConfigPath() const { return _defaultConfigPath; }
    bool IsLoaded() const { return _defaultConfig.Get() != nullptr; }

private:
    // Parses `text` and hands the document to `fill`; the format errors of TryGetConfig.
    static void Fill(const std::string& configName, const std::string& text, const std::string& typeName,
                     const std::function<void(const nlohmann::json&)>& fill);

    std::string _defaultConfigPath;
    Platform::Ref<DefaultConfig> _defaultConfig;
};

} // namespace Core::Configs
