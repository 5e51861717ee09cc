/*
 * Loads one config set and serves its texts by name. Initialize has to finish before the first
 * lookup, since GetConfig searches the set it stores. Typed lookups pass that text through Fill,
 * which turns the json library's exceptions into format errors.
 */
#include "core/config/ConfigManager.h"

#include "core/config/ResourceLoader.h"
#include "platform/engine/Exceptions.h"

#include <nlohmann/json.hpp>

namespace Core::Configs {
using namespace Platform;

ConfigManager::ConfigManager(std::string defaultConfigPath)
    : _defaultConfigPath(std::move(defaultConfigPath)) {
    // Done here so that Resources can already read config sets when Initialize asks for one.
    DefaultConfig::RegisterLoader();
}

Task<> ConfigManager::Initialize() {
    _defaultConfig = co_await Utils::ResourceLoader::Load<DefaultConfig>(_defaultConfigPath);
}

std::string ConfigManager::GetConfig(const std::string& configName) const {
    const DefaultConfig* set = _defaultConfig.Get();
    if (set == nullptr) {
        throw NullReferenceException("The config set \"" + _defaultConfigPath + "\" is not loaded.");
    }
    for (const auto& config : set->configs) {
        if (config->name() == configName) {
            return config->text();
        }
    }
    throw NotFoundException("Sequence contains no matching element: no config named \"" + configName +
                            "\" in \"" + _defaultConfigPath + "\".");
}

void ConfigManager::Fill(const std::string& configName, const std::string& text, const std::string& typeName,
                         const std::function<void(const nlohmann::json&)>& fill) {
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(text, nullptr, true, /*ignore_comments=*/true);
    } catch (const nlohmann::json::parse_error& error) {
        // The reader's message carries the line and column of the fault.
        throw FormatException("Config \"" + configName + "\" is not valid JSON: " + error.what());
    }
    // Kept apart from the parsing because valid JSON can still fail here, for example with a
    // string where the record reads a number; the two cases get different messages.
    try {
        fill(document);
    } catch (const nlohmann::json::exception& error) {
        throw FormatException("Config \"" + configName + "\" does not fit a " + typeName + ": " +
                              error.what());
    }
}

} // namespace Core::Configs
