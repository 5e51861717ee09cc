/*
 * Reads sound files and mixer descriptions into the objects that Resources hands out. Register
 * supplies one loader per type, each wrapped by Logged, so the load functions below can report bad
 * input simply by throwing. Objects are named after the last part of their resource path.
 */
#include "platform/audio/AudioAssetLoaders.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/ClipSynthesizer.h"
#include "platform/audio/WavFile.h"
#include "platform/engine/Exceptions.h"
#include "platform/engine/Log.h"
#include "platform/resources/Resources.h"

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

namespace Platform {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& file) {
    // Binary mode keeps the bytes as stored; text mode would translate line endings on some
    // platforms and damage WAV data.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw FormatException("the file cannot be opened");
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string Extension(const fs::path& file) {
    std::string extension = file.extension().string();
    for (char& c : extension) {
        // std::tolower is undefined for negative values, so each char passes through unsigned char
        // first. ".WAV" becomes ".wav" and matches in LoadClip.
        c = char(std::tolower(static_cast<unsigned char>(c)));
    }
    return extension;
}

std::unique_ptr<Object> LoadClip(const std::string& path, const fs::path& file) {
    std::string name = fs::path(path).filename().string();
    std::string extension = Extension(file);
    if (extension == ".wav") {
        std::string bytes = ReadFile(file);
        // The span borrows `bytes`, which is destroyed on return, so the decoded clip must not
        // keep pointing into it.
        return WavFile::Decode(name, std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    }
    if (extension == ".json") {
        return ClipSynthesizer::Render(name, ReadFile(file));
    }
    throw FormatException("audio clips are .wav files or .json sound recipes");
}

std::unique_ptr<Object> LoadMixer(const std::string& path, const fs::path& file) {
    // With exceptions switched off by the last argument, malformed text yields a discarded value,
    // which the next check rejects together with valid JSON that is not an object.
    auto json = nlohmann::json::parse(ReadFile(file), nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        throw FormatException("a mixer is a JSON object");
    }
    auto mixer = std::make_unique<AudioMixer>(fs::path(path).filename().string());
    // Parameters are exposed before "volumeParameter" is read, because SetVolumeParameter accepts
    // only names already exposed.
    if (auto parameters = json.find("parameters"); parameters != json.end()) {
        if (!parameters->is_object()) {
            throw FormatException("\"parameters\" is not an object");
        }
        for (const auto& [name, value] : parameters->items()) {
            if (!value.is_number()) {
                throw FormatException("parameter \"" + name + "\" is not a number of decibels");
            }
            mixer->ExposeParameter(name, value.get<float>());
        }
    }
    if (auto volume = json.find("volumeParameter"); volume != json.end()) {
        if (!volume->is_string() || !mixer->SetVolumeParameter(volume->get<std::string>())) {
            throw FormatException("\"volumeParameter\" names no exposed parameter");
        }
    }
    return mixer;
}

// Failures become a warning and a null asset, as for any missing resource.
Resources::Loader Logged(const char* kind,
                         std::unique_ptr<Object> (*load)(const std::string&, const fs::path&)) {
    // The lambda keeps the `kind` pointer, not a copy of the text, so callers must pass a string
    // that outlives the loader, such as a literal.
    return [kind, load](const std::string& path, const fs::path& file) -> std::unique_ptr<Object> {
        try {
            return load(path, file);
        } catch (const std::exception& error) {
            Log::Warning("Audio: {} '{}' cannot be loaded from {}: {}", kind, path, file.string(),
                         error.what());
            return nullptr;
        }
    };
}

} // namespace

void AudioAssetLoaders::Register() {
    Resources::RegisterLoader<AudioClip>(Logged("clip", &LoadClip));
    Resources::RegisterLoader<AudioMixer>(Logged("mixer", &LoadMixer));
}

} // namespace Platform
