/*
 * Reads the shared audio asset from JSON and keeps it for later calls. Instance registers the
 * loaders and asks Resources for the asset; Load parses the file and resolves its links through
 * further Resources loads. Errors thrown while reading become a warning and a null result, so
 * callers must be ready for null.
 */
#include "core/audio/AudioDefaultResources.h"

#include "platform/audio/AudioAssetLoaders.h"
#include "platform/engine/Exceptions.h"
#include "platform/engine/Log.h"
#include "platform/resources/Resources.h"

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

namespace Core::Audio {
namespace {

namespace fs = std::filesystem;
using Platform::Resources;

// The asset named by `key`: null when the key is absent; a warning when it names nothing loadable.
template <class T>
T* Linked(const nlohmann::json& json, const char* key) {
    auto it = json.find(key);
    if (it == json.end() || it->is_null()) {
        return nullptr;
    }
    // A value of the wrong type fails the whole asset, since Load catches this throw, whereas a
    // path that loads nothing leaves just that one field null.
    if (!it->is_string()) {
        throw Platform::FormatException(std::string("\"") + key + "\" is not a resource path");
    }
    T* asset = Resources::Load<T>(it->get<std::string>());
    if (asset == nullptr) {
        Platform::Log::Warning("AudioDefaultResources: \"{}\" names the missing resource '{}'.", key,
                               it->get<std::string>());
    }
    return asset;
}

std::unique_ptr<Platform::Object> Load(const std::string& path, const fs::path& file) {
    try {
        std::ifstream in(file, std::ios::binary);
        // The false argument turns off parse exceptions, so bad text comes back discarded. A file
        // that cannot be opened reads as empty text and ends up there too.
        auto json =
            nlohmann::json::parse(std::string(std::istreambuf_iterator<char>(in), {}), nullptr, false);
        if (json.is_discarded() || !json.is_object()) {
            throw Platform::FormatException("it is not a JSON object");
        }
        auto resources = std::make_unique<AudioDefaultResources>();
        resources->fxMixer = Linked<Platform::AudioMixer>(json, "fxMixer");
        resources->backgroundMixer = Linked<Platform::AudioMixer>(json, "backgroundMixer");
        resources->mainTheme = Linked<Platform::AudioClip>(json, "mainTheme");
        resources->buttonClip = Linked<Platform::AudioClip>(json, "buttonClip");
        resources->toggleOnClip = Linked<Platform::AudioClip>(json, "toggleOnClip");
        resources->toggleOffClip = Linked<Platform::AudioClip>(json, "toggleOffClip");
        return resources;
    } catch (const std::exception& error) {
        Platform::Log::Warning("AudioDefaultResources: '{}' cannot be loaded from {}: {}", path,
                               file.string(), error.what());
        return nullptr;
    }
}

} // namespace

void AudioDefaultResources::RegisterLoader() {
    Platform::AudioAssetLoaders::Register();
    Resources::RegisterLoader<AudioDefaultResources>(&Load);
}

AudioDefaultResources* AudioDefaultResources::Instance() {
    // A failed load leaves the reference null, so the next call tries again and warns again.
    if (_instance.Get() == nullptr) {
        // Registering comes before the load because clearing Resources may have dropped the
        // loaders.
        RegisterLoader();
        _instance = Resources::Load<AudioDefaultResources>(Path);
        if (_instance.Get() == nullptr) {
            Platform::Log::Warning("The resource '{}' is missing.", Path);
        }
    }
    return _instance.Get();
}

} // namespace Core::Audio
