/*
 * Turns a config set's file into the set itself: the loader registered with Resources reads the
 * whole file, and Parse resolves each listed path to a text asset. A fault in the file as a whole
 * yields null, while a bad entry costs only that entry, so a set can come out shorter than its
 * list, or even empty.
 */
#include "core/config/DefaultConfig.h"

#include "platform/engine/Log.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace Core::Configs {
using Platform::Log;
using Platform::Resources;
using Platform::TextAsset;

std::unique_ptr<DefaultConfig> DefaultConfig::Parse(std::string_view manifest, const std::string& path) {
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(manifest, nullptr, true, /*ignore_comments=*/true);
    } catch (const nlohmann::json::parse_error& error) {
        Log::Error("Config set \"{}\" is not valid JSON: {}", path, error.what());
        return nullptr;
    }
    // A top-level array, say, takes end() here and so meets the same error as an object without
    // the key.
    auto entries = document.is_object() ? document.find("configs") : document.end();
    if (entries == document.end() || !entries->is_array()) {
        Log::Error("Config set \"{}\" needs a \"configs\" array of resource paths", path);
        return nullptr;
    }
    auto set = std::make_unique<DefaultConfig>();
    for (const auto& entry : *entries) {
        if (!entry.is_string()) {
            Log::Error("Config set \"{}\": entry {} is not a resource path; it is left out", path,
                       entry.dump());
            continue;
        }
        const auto& textPath = entry.get_ref<const std::string&>();
        const TextAsset* text = Resources::Load<TextAsset>(textPath);
        if (text == nullptr) {
            Log::Error("Config set \"{}\": no text asset at \"{}\"; it is left out", path, textPath);
            continue;
        }
        // A new asset with the same name and text, so the set does not depend on how long the
        // loaded one is kept.
        set->configs.push_back(std::make_unique<TextAsset>(text->name(), text->text()));
    }
    return set;
}

void DefaultConfig::RegisterLoader() {
    Resources::RegisterLoader<DefaultConfig>(
        [](const std::string& path, const std::filesystem::path& file) -> std::unique_ptr<Platform::Object> {
            std::ifstream in(file, std::ios::binary);
            if (!in) {
                return nullptr;
            }
            std::ostringstream manifest;
            manifest << in.rdbuf();
            return Parse(manifest.str(), path);
        });
}

} // namespace Core::Configs
