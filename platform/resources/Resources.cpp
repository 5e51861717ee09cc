/*
 * Resolves asset paths to objects and owns what it loads. A load looks in the cache first, then
 * for a factory registered under the path, then for a matching file under the assets folder, which
 * a loader for the requested type turns into an object. One process-wide registry holds factories,
 * loaders, cache and folder, and nothing here locks it. The asynchronous load does the same work
 * inside the call and holds back only the result.
 */
#include "platform/resources/Resources.h"
#include "SourceDir.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

#include <fstream>
#include <map>
#include <sstream>
#include <unistd.h>

namespace Platform {
namespace fs = std::filesystem;
namespace {

struct Registry {
    std::map<std::string, std::function<std::unique_ptr<Object>()>> factories;
    std::map<std::type_index, Resources::Loader> loaders;
    // The requested type is part of the key, so one path loaded as two types gives two separate
    // objects.
    std::map<std::pair<std::string, std::type_index>, std::unique_ptr<Object>> cache;
    fs::path assets;
    bool assetsResolved = false;
};

Registry& State() {
    static Registry registry;
    return registry;
}

// An empty result, when the link cannot be read, makes FindAssets skip the folders around the
// executable.
fs::path ExecutableFolder() {
    std::error_code error;
    fs::path self = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path() : self.parent_path();
}

// For a binary at /app/build/bin/game the order is /app/build/bin/assets, /app/build/assets,
// /app/assets, then the source tree.
fs::path FindAssets() {
    std::vector<fs::path> candidates;
    fs::path exe = ExecutableFolder();
    if (!exe.empty()) {
        candidates.push_back(exe / "assets");
        candidates.push_back(exe.parent_path() / "assets");
        candidates.push_back(exe.parent_path().parent_path() / "assets");
    }
    candidates.push_back(fs::path(TOLVANE_SOURCE_DIR) / "assets");
    for (const auto& candidate : candidates) {
        std::error_code error;
        if (fs::is_directory(candidate, error)) {
            return fs::weakly_canonical(candidate, error);
        }
    }
    return fs::path(TOLVANE_SOURCE_DIR) / "assets";
}

// The first file under assets/ whose path, without its extension, is `path`. Paths that try to leave
// the assets folder are never looked up.
std::optional<fs::path> FindFile(const std::string& path) {
    fs::path relative(path);
    // Joining an absolute path would replace the assets folder instead of extending it.
    if (path.empty() || relative.is_absolute()) {
        return std::nullopt;
    }
    for (const auto& part : relative) {
        if (part == "..") {
            return std::nullopt;
        }
    }
    fs::path folder = Resources::AssetsFolder() / relative.parent_path();
    std::string stem = relative.filename().string();
    std::error_code error;
    if (!fs::is_directory(folder, error)) {
        return std::nullopt;
    }
    std::vector<fs::path> matches;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        // Only the last extension is dropped: "Level.data.json" is found as "Level.data", not as
        // "Level".
        if (entry.is_regular_file() && entry.path().stem() == stem) {
            matches.push_back(entry.path());
        }
    }
    if (matches.empty()) {
        return std::nullopt;
    }
    // Directory order is unspecified, so sorting keeps the choice repeatable: of a.json and a.txt,
    // a.json wins.
    std::sort(matches.begin(), matches.end());
    return matches.front();
}

// Binary mode keeps line ends as stored. An empty file gives an asset with empty text, not null.
std::unique_ptr<Object> LoadText(const std::string& path, const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return nullptr;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return std::make_unique<TextAsset>(fs::path(path).filename().string(), text.str());
}

} // namespace

// Replacing a path destroys its cached objects of every type, so pointers loaded from it earlier
// must not be used afterwards.
void Resources::Register(const std::string& path, std::function<std::unique_ptr<Object>()> factory) {
    auto& state = State();
    state.factories[path] = std::move(factory);
    // A new registration replaces what an earlier one produced.
    std::erase_if(state.cache, [&](const auto& entry) { return entry.first.first == path; });
}

void Resources::RegisterLoader(std::type_index type, Loader loader) {
    State().loaders[type] = std::move(loader);
}

const fs::path& Resources::AssetsFolder() {
    auto& state = State();
    if (!state.assetsResolved) {
        state.assets = FindAssets();
        state.assetsResolved = true;
    }
    return state.assets;
}

// Drops the whole cache, factory-made objects included, because the same paths may now name other
// files.
void Resources::SetAssetsFolder(fs::path folder) {
    auto& state = State();
    state.assets = std::move(folder);
    state.assetsResolved = true;
    state.cache.clear();
}

void Resources::Clear() {
    auto& state = State();
    state.cache.clear();
    state.factories.clear();
    state.loaders.clear();
}

Object* Resources::LoadObject(const std::string& path, std::type_index type) {
    auto& state = State();
    auto key = std::make_pair(path, type);
    if (auto it = state.cache.find(key); it != state.cache.end()) {
        return it->second.get();
    }
    std::unique_ptr<Object> loaded;
    // A factory hides any file at the same path, even when it returns null.
    if (auto factory = state.factories.find(path); factory != state.factories.end()) {
        loaded = factory->second();
    } else if (auto file = FindFile(path)) {
        if (auto loader = state.loaders.find(type); loader != state.loaders.end()) {
            loaded = loader->second(path, *file);
        } else if (type == std::type_index(typeid(TextAsset)) || type == std::type_index(typeid(Object))) {
            loaded = LoadText(path, *file);
        }
    }
    // Failures are not cached, so a later call tries again.
    if (!loaded) {
        return nullptr;
    }
    Object* raw = loaded.get();
    state.cache[key] = std::move(loaded);
    return raw;
}

ResourceRequest Resources::LoadObjectAsync(const std::string& path, std::type_index type) {
    ResourceRequest request;
    Object* asset = LoadObject(path, type);
    auto state = request._state;
    // The result shows from the next frame on, like a real streaming load.
    auto& scheduler = Engine::Current().scheduler();
    // Called on frame 10, the request is done on frame 11 at the earliest. The callback shares the
    // state, so the caller may drop its request before then.
    uint64_t frame = Engine::Current().frameCount();
    scheduler.When([&scheduler, frame] { return scheduler.frame() > frame; },
                   [state, asset] {
                       state->asset = asset;
                       state->done = true;
                   });
    return request;
}

} // namespace Platform
