#pragma once

#include "platform/engine/Clock.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Scheduler.h"
#include "platform/engine/Worker.h"

#include <functional>
#include <memory>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace Platform {

class Component;
class GameObject;
class Object;

// A facility that joins the frame loop (input, physics, tweens, rendering). Systems run in the order
// they were added.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void OnInput() {}
    // Once per fixed step, after every FixedUpdate.
    virtual void OnPhysicsStep(float /*fixedDeltaTime*/) {}
    // After routines and tasks, before LateUpdate. `deltaTime` is scaled game time.
    virtual void OnTweenUpdate(float /*deltaTime*/, float /*unscaledDeltaTime*/) {}
    virtual void OnEndOfFrame() {}
    virtual void OnRender() {}
    // Before a scene's objects are destroyed.
    virtual void OnSceneUnloading(SceneContent& /*scene*/) {}
};

// The frame loop and the owner of the loaded scenes. One engine exists at a time; Engine::Current()
// reaches it from anywhere on the main thread.
//
// Frame order: input → fixed steps (FixedUpdate, physics, contacts) → Update → routines and tasks →
// tweens → LateUpdate → end of frame (destroys, scene load, scene events) → render. Fixed steps fall due
// every FixedDeltaTime of game time counted from the last scene load.
class Engine {
public:
    static constexpr double FixedDeltaTime = 0.02;

    explicit Engine(std::unique_ptr<IClock> clock = nullptr);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool HasCurrent() { return _current != nullptr; }

    // Frame lengths to play before the target rate takes over again (a recorded session's, replayed).
    // Every loop that does not measure its frames on the clock takes them from NextFrameLength.
    void PlayFrameLengths(std::vector<double> seconds);
    double NextFrameLength();
    size_t frameLengthsLeft() const { return _frameLengths.size() - _nextFrameLength; }
    // The length of the frame under way (or the last one), unscaled, in whole microseconds.
    double frameSeconds() const { return double(_lastFrameTicks) * 1e-6; }

    // Headless stepping. Step runs exactly one frame of `seconds`; RunFrames runs frames of
    // NextFrameLength; RunFor runs such frames until `seconds` of game time have passed.
    void Step(double seconds);
    void RunFrames(int count);
    void RunFor(double seconds);
    // Frames at the target rate until `condition` holds or `maxSeconds` pass; whether it held.
    bool RunUntil(const std::function<bool()>& condition, double maxSeconds);

    // The frame loop, until a quit is requested or `maxSeconds` of game time pass (negative: no limit).
    // `measure`: each frame lasts what the clock measured (a player at the window); otherwise frames
    // take NextFrameLength, so that a run repeats. `pace`: frames keep to real time at the target rate;
    // otherwise they run as fast as the machine allows. `untilFramesPlayed`: the loop also ends once the
    // frame lengths given to PlayFrameLengths are used up (a replay ends where its recording did).
    struct RunSettings {
        double maxSeconds = -1;
        bool measure = true;
        bool pace = true;
        bool untilFramesPlayed = false;
    };
    void Run(const RunSettings& settings);
    // Measured and paced frames (`realTime`), or exact frames as fast as the machine allows.
    void Run(double maxSeconds = -1, bool realTime = true) {
        Run(RunSettings{maxSeconds, realTime, realTime, false});
    }
    void RequestQuit() { _quitRequested = true; }
    bool quitRequested() const { return _quitRequested; }
    // Sends OnApplicationQuit to every live component and raises `quitting`; once.
    void NotifyQuit();
    Event<> quitting;

    // Window or app focus changes reach every live component's OnApplicationFocus; `focusChanged` is
    // raised first.
    void SetApplicationFocus(bool hasFocus);
    Event<bool> focusChanged;
    bool hasFocus() const { return _hasFocus; }

    int targetFrameRate() const { return _targetFrameRate; }
    // -1 (or any value below 1) means the platform default, 60.
    void SetTargetFrameRate(int framesPerSecond) { _targetFrameRate = framesPerSecond; }
    double frameDuration() const { return 1.0 / (_targetFrameRate > 0 ? _targetFrameRate : 60); }

    template <class T, class... Args>
    T& AddSystem(Args&&... args) {
        auto system = std::make_unique<T>(std::forward<Args>(args)...);
        T& raw = *system;
        _systemsByType[std::type_index(typeid(T))] = system.get();
        _systems.push_back(std::move(system));
        return raw;
    }
    template <class T>
    T* GetSystem() const {
        auto it = _systemsByType.find(std::type_index(typeid(T)));
        return it == _systemsByType.end() ? nullptr : static_cast<T*>(it->second);
    }

    SceneManager& scenes() { return _scenes; }
    Scheduler& scheduler() { return _scheduler; }
    Worker& worker() { return _worker; }

    // Starts the first scene immediately (the boot scene is never loaded by name).
    void StartScene(const std::string& name);

    // Objects are woken (Awake, OnEnable) when they are created, unless a build is under way: then the
    // whole tree wakes together when the build ends, so that Awake finds its siblings in place.
    class BuildScope {
    public:
        explicit BuildScope(Engine& engine) : _engine(engine) { ++_engine._buildDepth; }
        ~BuildScope() {
            if (--_engine._buildDepth == 0) {
                _engine.FlushWakeQueue();
            }
        }
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

    private:
        Engine& _engine;
    };
    bool building() const { return _buildDepth > 0; }

    void ScheduleDestroy(Object* object);
    // Moves a root object into the persistent scene.
    void MarkPersistent(GameObject& object);

    // Runs a lifecycle callback, logging (not propagating) what escapes it.
    template <class F>
    static void Guarded(const Component& component, const char* callback, F&& call) {
        try {
            call();
        } catch (...) {
            LogEscaped(component, callback);
        }
    }

    size_t liveComponentCount() const;
    uint64_t frameCount() const { return _frameCount; }

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;
    friend class SceneManager;

    void Frame(double seconds, double unscaledSeconds);
    void RunStarts();
    void FixedStep();
    template <class F>
    void ForEachLive(F&& call);
    void CompactUpdateList();
    void EndOfFrame();
    void ProcessDestroys();

    // Lifecycle transitions.
    void OnAttached(Component& component);
    void Activate(GameObject& object);
    void Deactivate(GameObject& object, bool stopRoutines);
    void EnableComponent(Component& component);
    void DisableComponent(Component& component, bool stopRoutines);
    void DestroyNow(GameObject& object);
    void DestroyNow(Component& component);
    void SendDestroy(GameObject& object);
    void UnloadScene(SceneContent& scene);
    void FlushWakeQueue();
    template <class F>
    void ForEachComponentInScenes(F&& call);
    static void LogEscaped(const Component& component, const char* callback);

    static inline Engine* _current = nullptr;

    std::unique_ptr<IClock> _clock;
    Scheduler _scheduler;
    Worker _worker;
    SceneManager _scenes;
    std::vector<std::unique_ptr<EngineSystem>> _systems;
    std::unordered_map<std::type_index, EngineSystem*> _systemsByType;

    std::vector<Component*> _updateList; // live components that receive updates; null = removed
    bool _updateListDirty = false;
    int _iterating = 0;
    std::vector<Ref<Component>> _startQueue;
    std::vector<Ref<Object>> _destroyQueue;
    std::vector<Ref<Component>> _wakeQueue; // attached or activated during a build

    int _buildDepth = 0;
    int _targetFrameRate = -1;
    uint64_t _frameCount = 0;
    int64_t _timeTicks = 0;
    int64_t _unscaledTicks = 0;
    int64_t _fixedAccumulator = 0;
    int64_t _lastFrameTicks = 0;
    std::vector<double> _frameLengths;
    size_t _nextFrameLength = 0;
    bool _quitRequested = false;
    bool _quitNotified = false;
    bool _hasFocus = true;
    bool _shuttingDown = false;
};

} // namespace Platform
