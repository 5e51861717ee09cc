#pragma once

#include "platform/engine/Event.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Task.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Platform {

// Scenes are built by code: a builder registered under the scene's name creates its objects.
// Loads replace the active scene at the end of the frame; objects moved to the persistent scene
// (DontDestroyOnLoad) stay.
class SceneManager {
public:
    using Builder = std::function<void(SceneContent&)>;

    SceneManager();
    ~SceneManager();

    void Register(const std::string& name, Builder builder);
    bool IsRegistered(const std::string& name) const;

    // Replaces the active scene at the end of this frame. An unknown name is a not-found error naming
    // the scene; when several loads are asked for in one frame, the last one wins.
    void LoadScene(const std::string& name);
    // Replaces the active scene at the end of the next frame; the task completes once it is loaded.
    Task<> LoadSceneAsync(const std::string& name);

    Scene GetActiveScene() const;
    SceneContent& active() const { return *_active; }
    SceneContent& persistent() const { return *_persistent; }
    bool loadPending() const { return _pending.has_value(); }

    // (previous, next), after the new scene's objects have woken.
    Event<Scene, Scene> activeSceneChanged;
    Event<Scene> sceneLoaded;

private:
    friend class Engine;

    struct PendingLoad {
        std::string name;
        uint64_t notBeforeFrame = 0;
        std::vector<TaskCompletionSource<>> waiters;
    };

    const Builder& BuilderOf(const std::string& name) const;
    // Called by the engine at the end of each frame.
    void ProcessPendingLoad(uint64_t frame);
    // Builds a scene right away (the boot scene, tools and tests).
    void LoadNow(const std::string& name);
    std::unique_ptr<SceneContent> MakeScene(const std::string& name);
    void Unload(std::unique_ptr<SceneContent> scene);

    std::map<std::string, Builder> _builders;
    std::unique_ptr<SceneContent> _active;
    std::unique_ptr<SceneContent> _persistent;
    std::optional<PendingLoad> _pending;
    int _lastHandle = 0;
};

} // namespace Platform
