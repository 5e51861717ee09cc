#pragma once

#include "platform/engine/Object.h"
#include "platform/engine/Task.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>

namespace Platform {

// A text file under assets/, loaded by its path without the extension ("Configs/DefaultConfig").
class TextAsset : public Object {
public:
    TextAsset(std::string name, std::string text) : _name(std::move(name)), _text(std::move(text)) {}
    const std::string& name() const { return _name; }
    const std::string& text() const { return _text; }

private:
    std::string _name;
    std::string _text;
};

// An asynchronous load: done on a later frame, then holds the asset (or null).
class ResourceRequest {
public:
    bool isDone() const { return _state && _state->done; }
    Object* asset() const { return _state ? _state->asset : nullptr; }
    template <class T>
    T* As() const {
        return dynamic_cast<T*>(asset());
    }

private:
    friend class Resources;
    struct State {
        bool done = false;
        Object* asset = nullptr;
    };
    std::shared_ptr<State> _state = std::make_shared<State>();
};

// Assets by path: templates and other objects registered by builders, and files under assets/ read by
// loaders registered per type. A loaded asset stays cached, and alive, until Resources::Clear (tests)
// or the end of the process; a raw pointer to one is therefore valid for the whole run.
class Resources {
public:
    // Makes a loader: reads the file at `file` (the first file under assets/ whose path without the
    // extension matches) and returns the asset, or null.
    using Loader =
        std::function<std::unique_ptr<Object>(const std::string& path, const std::filesystem::path& file)>;

    // A factory run on first load of `path` (templates are registered this way by content builders).
    static void Register(const std::string& path, std::function<std::unique_ptr<Object>()> factory);
    // How to read a file asset of the given type. TextAsset is built in.
    template <class T>
    static void RegisterLoader(Loader loader) {
        RegisterLoader(std::type_index(typeid(T)), std::move(loader));
    }

    // The asset at `path` as a T, or null when there is none (or it is of another type).
    template <class T>
    static T* Load(const std::string& path) {
        return dynamic_cast<T*>(LoadObject(path, std::type_index(typeid(T))));
    }
    // Finishes on a later frame than the call.
    template <class T>
    static ResourceRequest LoadAsync(const std::string& path) {
        return LoadObjectAsync(path, std::type_index(typeid(T)));
    }

    // The assets/ folder: next to the executable, one or two levels above it, or in the source tree.
    static const std::filesystem::path& AssetsFolder();
    static void SetAssetsFolder(std::filesystem::path folder);
    // Forgets cached assets and registrations (tests).
    static void Clear();

private:
    static void RegisterLoader(std::type_index type, Loader loader);
    static Object* LoadObject(const std::string& path, std::type_index type);
    static ResourceRequest LoadObjectAsync(const std::string& path, std::type_index type);
};

} // namespace Platform
