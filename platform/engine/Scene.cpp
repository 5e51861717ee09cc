/*
 * Owns the active and persistent scenes and swaps the active one for a freshly built one.
 * LoadScene and LoadSceneAsync only record a request in a single pending slot; ProcessPendingLoad
 * takes it at the end of a frame, and LoadNow unloads the old scene, runs the registered builder
 * and raises the events. Waiters of a replaced request move to the newer one, so their tasks
 * complete with whichever scene loads.
 */
#include "platform/engine/Scene.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"

#include <algorithm>

namespace Platform {

SceneContent::SceneContent(int handle, std::string name) : _handle(handle), _name(std::move(name)) {}

// Defined here because the header only forward-declares GameObject, and deleting the roots needs
// the complete type.
SceneContent::~SceneContent() = default;

std::vector<GameObject*> SceneContent::GetRootGameObjects() const {
    std::vector<GameObject*> roots;
    roots.reserve(_roots.size());
    for (const auto& root : _roots) {
        roots.push_back(root.get());
    }
    return roots;
}

void SceneContent::AddRoot(std::unique_ptr<GameObject> object) {
    object->_scene = this;
    _roots.push_back(std::move(object));
}

std::unique_ptr<GameObject> SceneContent::TakeRoot(GameObject& object) {
    auto it =
        std::find_if(_roots.begin(), _roots.end(), [&](const auto& root) { return root.get() == &object; });
    if (it == _roots.end()) {
        return nullptr;
    }
    auto owned = std::move(*it);
    _roots.erase(it);
    owned->_scene = nullptr;
    return owned;
}

SceneManager::SceneManager() {
    // Handles count from 1, so these two get 1 and 2, and 0 stays free to mean an invalid Scene.
    _active = MakeScene("");
    _persistent = MakeScene("DontDestroyOnLoad");
}

SceneManager::~SceneManager() = default;

std::unique_ptr<SceneContent> SceneManager::MakeScene(const std::string& name) {
    return std::make_unique<SceneContent>(++_lastHandle, name);
}

void SceneManager::Register(const std::string& name, Builder builder) {
    _builders[name] = std::move(builder);
}

bool SceneManager::IsRegistered(const std::string& name) const {
    return _builders.contains(name);
}

const SceneManager::Builder& SceneManager::BuilderOf(const std::string& name) const {
    auto it = _builders.find(name);
    if (it == _builders.end()) {
        throw NotFoundException("Scene '" + name +
                                "' couldn't be loaded because it has not been added to the build settings.");
    }
    return it->second;
}

Scene SceneManager::GetActiveScene() const {
    return Scene{_active->handle(), _active->name()};
}

void SceneManager::LoadScene(const std::string& name) {
    // Called only for its error: an unknown name throws before an earlier pending request is
    // touched.
    BuilderOf(name);
    std::vector<TaskCompletionSource<>> waiters;
    if (_pending) {
        waiters = std::move(_pending->waiters);
    }
    _pending = PendingLoad{name, 0, std::move(waiters)};
}

Task<> SceneManager::LoadSceneAsync(const std::string& name) {
    BuilderOf(name);
    TaskCompletionSource<> done;
    std::vector<TaskCompletionSource<>> waiters;
    if (_pending) {
        waiters = std::move(_pending->waiters);
    }
    waiters.push_back(done);
    // Asked for in frame 10, this waits for 11: the call with 10 at the end of the current frame
    // returns early.
    _pending = PendingLoad{name, Engine::Current().frameCount() + 1, std::move(waiters)};
    return done.GetTask();
}

void SceneManager::ProcessPendingLoad(uint64_t frame) {
    if (!_pending || frame < _pending->notBeforeFrame) {
        return;
    }
    // The request leaves the slot before loading, so a load asked for by the builder or an event
    // handler is kept for a later call rather than erased.
    PendingLoad load = std::move(*_pending);
    _pending.reset();
    LoadNow(load.name);
    for (auto& waiter : load.waiters) {
        waiter.TrySetResult();
    }
}

void SceneManager::LoadNow(const std::string& name) {
    const Builder& builder = BuilderOf(name);
    auto& engine = Engine::Current();
    Scene previous = GetActiveScene();

    auto old = std::move(_active);
    _active = MakeScene(name);
    engine.UnloadScene(*old);
    old.reset();

    {
        Engine::BuildScope scope(engine);
        try {
            builder(*_active);
        } catch (...) {
            // A failed builder leaves its partly built scene active; the events still fire and
            // waiters still complete.
            Log::Error("Building scene '{}' failed: {}", name, DescribeException(std::current_exception()));
        }
    }
    Log::Info("Scene '{}' loaded", name);
    activeSceneChanged.Invoke(previous, GetActiveScene());
    sceneLoaded.Invoke(GetActiveScene());
}

} // namespace Platform
