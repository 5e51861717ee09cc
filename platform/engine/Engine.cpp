/*
 * Drives the game one frame at a time and carries components through their lifecycle. Frame()
 * advances the clocks, then runs input, queued Start calls, fixed steps, Update, routines, tweens,
 * LateUpdate, destruction with scene loading, and rendering, in that order; the Step and Run
 * methods decide how long a frame is. Attaching, activating and enabling feed queues of components
 * to wake and to start, and the list of those to update. Destroy requests wait in a queue of their
 * own until the end of the frame. Time is counted in whole microseconds.
 */
#include "platform/engine/Engine.h"

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/StepInterpolator.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/TypeName.h"

#include <algorithm>
#include <cmath>

namespace Platform {
namespace {

// Whole microseconds: 0.02 s becomes 20000. Adding integers keeps a long run free of the drift
// that summed floating-point seconds would have.
int64_t ToTicks(double seconds) {
    return static_cast<int64_t>(std::llround(seconds * 1e6));
}

// Has to agree with FixedDeltaTime, which is the step length that components and systems are told.
constexpr int64_t FixedTicks = 20000;        // 0.02 s
constexpr double MaximumRealDelta = 1.0 / 3; // a stalled real-time frame counts as at most this

// Logs whatever the call throws and returns normally, so one failing system does not keep the rest
// of the frame from running.
template <class F>
void Safely(const char* what, F&& call) {
    try {
        call();
    } catch (...) {
        Log::Error("Unhandled exception in {}: {}", what, DescribeException(std::current_exception()));
    }
}

} // namespace

Engine::Engine(std::unique_ptr<IClock> clock)
    : _clock(clock ? std::move(clock) : std::make_unique<SteadyClock>()), _worker(_scheduler) {
    // A second engine is refused before it touches _current or the Time values, so the running one
    // is not disturbed. Those values are static and outlive an engine, which is why a new one
    // resets them.
    if (_current != nullptr) {
        throw InvalidOperationException("Only one engine may run at a time.");
    }
    _current = this;
    Time::_deltaTime = 0;
    Time::_unscaledDeltaTime = 0;
    Time::_timeTicks = 0;
    Time::_unscaledTicks = 0;
    Time::_fixedDeltaTime = float(FixedDeltaTime);
    Time::_frameCount = 0;
    Time::_timeScale = 1;
    Time::_inFixedStep = false;
}

Engine::~Engine() {
    _shuttingDown = true;
    // Let background work (a save in flight) finish and deliver its result first.
    _worker.Stop();
    _scheduler.ResumePhase(_frameCount, _timeTicks);
    // The scenes go while _current is still set, because component callbacks and destructors reach
    // the engine through it.
    Safely("scene unload", [&] { UnloadScene(_scenes.active()); });
    Safely("scene unload", [&] { UnloadScene(_scenes.persistent()); });
    _scheduler.Shutdown();
    // Popping one by one fixes the order, last system first, which clearing the container would
    // not promise.
    while (!_systems.empty()) {
        _systems.pop_back();
    }
    _systemsByType.clear();
    _current = nullptr;
}

Engine& Engine::Current() {
    if (_current == nullptr) {
        throw InvalidOperationException("No engine is running.");
    }
    return *_current;
}

// A negative length counts as zero. Both arguments are the same because Frame applies the time
// scale itself.
void Engine::Step(double seconds) {
    Frame(std::max(seconds, 0.0), std::max(seconds, 0.0));
}

void Engine::PlayFrameLengths(std::vector<double> seconds) {
    _frameLengths = std::move(seconds);
    _nextFrameLength = 0;
}

// Uses up the lengths given to PlayFrameLengths one by one, then falls back on the regular frame
// duration.
double Engine::NextFrameLength() {
    if (_nextFrameLength < _frameLengths.size()) {
        return _frameLengths[_nextFrameLength++];
    }
    return frameDuration();
}

void Engine::RunFrames(int count) {
    for (int i = 0; i < count && !_quitRequested; ++i) {
        Step(NextFrameLength());
    }
}

// Counts unscaled time, so the time scale does not change how long this runs. The last frame is
// shortened to end on the mark: 0.05 s in frames of 0.02 s runs as 0.02, 0.02 and 0.01.
void Engine::RunFor(double seconds) {
    int64_t end = _unscaledTicks + ToTicks(seconds);
    while (_unscaledTicks < end && !_quitRequested) {
        int64_t left = end - _unscaledTicks;
        Step(std::min(NextFrameLength(), double(left) * 1e-6));
    }
}

// The condition is asked before each frame, so one that already holds runs no frame at all. Frames
// are not shortened here, so the last may end a little past maxSeconds.
bool Engine::RunUntil(const std::function<bool()>& condition, double maxSeconds) {
    int64_t end = _unscaledTicks + ToTicks(maxSeconds);
    while (!condition()) {
        if (_unscaledTicks >= end || _quitRequested) {
            return condition();
        }
        Step(NextFrameLength());
    }
    return true;
}

void Engine::Run(const RunSettings& settings) {
    const double maxSeconds = settings.maxSeconds;
    // A negative maxSeconds means no time limit. The 1e-9 absorbs the rounding error of turning
    // ticks back into seconds.
    auto reachedLimit = [&] {
        return (maxSeconds >= 0 && double(_unscaledTicks) * 1e-6 + 1e-9 >= maxSeconds) ||
               (settings.untilFramesPlayed && frameLengthsLeft() == 0);
    };
    double last = _clock->Now();
    double nextFrame = last;
    while (!_quitRequested && !reachedLimit()) {
        double step = 0;
        if (settings.measure) {
            double now = _clock->Now();
            // The cap bounds the fixed steps a stall can demand: at time scale 1, a third of a
            // second plus the leftover of earlier frames comes to at most 17 steps.
            step = std::min(now - last, MaximumRealDelta);
            last = now;
        } else {
            step = NextFrameLength();
            if (maxSeconds >= 0) {
                // Cuts the last frame so that the run ends on the limit, not past it.
                step = std::min(step, maxSeconds - double(_unscaledTicks) * 1e-6);
            }
        }
        Step(step);
        if (settings.pace) {
            // Deadlines are added up from the start of the run, not from the end of each frame, so
            // a slightly late frame is made up by a shorter sleep.
            nextFrame += frameDuration();
            if (nextFrame < _clock->Now() - frameDuration()) {
                nextFrame = _clock->Now(); // fell behind: do not try to catch up in a burst
            }
            _clock->SleepUntil(nextFrame);
        }
    }
    NotifyQuit();
}

void Engine::NotifyQuit() {
    if (_quitNotified) {
        return;
    }
    // Set before the callbacks, so one that asks to quit again does not cause a second round.
    _quitNotified = true;
    ForEachComponentInScenes([](Component& component) {
        Guarded(component, "OnApplicationQuit", [&] { component.OnApplicationQuit(); });
    });
    Safely("quitting", [&] { quitting.Invoke(); });
}

void Engine::SetApplicationFocus(bool hasFocus) {
    _hasFocus = hasFocus;
    Safely("focus changed", [&] { focusChanged.Invoke(hasFocus); });
    ForEachComponentInScenes([hasFocus](Component& component) {
        Guarded(component, "OnApplicationFocus", [&] { component.OnApplicationFocus(hasFocus); });
    });
}

template <class F>
void Engine::ForEachComponentInScenes(F&& call) {
    // Collected first: a callback may change the hierarchy.
    std::vector<Ref<Component>> targets;
    auto collect = [&](auto& self, GameObject& object) -> void {
        if (!object.activeInHierarchy()) {
            return;
        }
        for (const auto& component : object.components()) {
            if (component->_live) {
                targets.emplace_back(component.get());
            }
        }
        for (const auto& child : object.children()) {
            self(self, *child);
        }
    };
    for (SceneContent* scene : {&_scenes.active(), &_scenes.persistent()}) {
        for (GameObject* root : scene->GetRootGameObjects()) {
            collect(collect, *root);
        }
    }
    for (auto& target : targets) {
        // An earlier callback may have destroyed or disabled this target, so both are checked
        // again just before the call.
        if (Component* component = target.Get(); component != nullptr && component->_live) {
            call(*component);
        }
    }
}

void Engine::StartScene(const std::string& name) {
    _scenes.LoadNow(name);
}

void Engine::Frame(double seconds, double unscaledSeconds) {
    int64_t unscaled = ToTicks(unscaledSeconds);
    // The time scale is read once, so a change made during this frame counts from the next. At
    // scale 0.5 a frame of 0.02 s adds 20000 unscaled ticks and 10000 scaled ones.
    int64_t scaled = ToTicks(seconds * double(Time::_timeScale));
    _lastFrameTicks = unscaled;
    ++_frameCount;
    _unscaledTicks += unscaled;
    _timeTicks += scaled;
    Time::_frameCount = _frameCount;
    Time::_unscaledTicks = _unscaledTicks;
    Time::_unscaledDeltaTime = float(double(unscaled) * 1e-6);
    // Waits started anywhere in this frame measure from this frame.
    _scheduler.SetClock(_frameCount, _timeTicks);

    for (size_t i = 0; i < _systems.size(); ++i) {
        auto& system = _systems[i];
        Safely("input", [&] { system->OnInput(); });
    }
    // Passes over the update list skip components that have not started, so starting them here
    // lets them take part in this frame's fixed steps.
    RunStarts();

    // Fixed steps catch up with the frame's game time.
    int64_t fixedStart = _timeTicks - scaled - _fixedAccumulator;
    // The accumulator carries the part of a step left over between frames: 15000 left plus a frame
    // of 33333 makes 48333, which runs two steps and leaves 8333.
    _fixedAccumulator += scaled;
    int64_t fixedTime = fixedStart;
    while (_fixedAccumulator >= FixedTicks) {
        _fixedAccumulator -= FixedTicks;
        fixedTime += FixedTicks;
        // Inside a step, Time shows the step's own moment and length; the frame's values are put
        // back after the loop.
        Time::_timeTicks = fixedTime;
        Time::_deltaTime = float(FixedDeltaTime);
        Time::_inFixedStep = true;
        StepInterpolator::BeginStep();
        FixedStep();
        StepInterpolator::EndStep();
        Time::_inFixedStep = false;
    }
    // What moves in fixed steps is drawn at the frame's moment, this far into the step after its last.
    StepInterpolator::SetStepFraction(float(double(_fixedAccumulator) / double(FixedTicks)));

    Time::_timeTicks = _timeTicks;
    Time::_deltaTime = float(double(scaled) * 1e-6);
    // Components enabled during the fixed steps get their Start here and so join this frame's
    // Update.
    RunStarts();
    ForEachLive([](Component& component) { Guarded(component, "Update", [&] { component.Update(); }); });
    _scheduler.ResumePhase(_frameCount, _timeTicks);
    for (size_t i = 0; i < _systems.size(); ++i) {
        auto& system = _systems[i];
        Safely("tween update", [&] { system->OnTweenUpdate(Time::_deltaTime, Time::_unscaledDeltaTime); });
    }
    ForEachLive(
        [](Component& component) { Guarded(component, "LateUpdate", [&] { component.LateUpdate(); }); });
    // Destruction and scene changes come after the component callbacks and before rendering, so
    // OnRender meets the scene as they leave it.
    EndOfFrame();
    for (size_t i = 0; i < _systems.size(); ++i) {
        auto& system = _systems[i];
        Safely("render", [&] { system->OnRender(); });
    }
}

// FixedUpdate runs before the systems' physics step, so what components set there is in place for
// the same step.
void Engine::FixedStep() {
    ForEachLive(
        [](Component& component) { Guarded(component, "FixedUpdate", [&] { component.FixedUpdate(); }); });
    for (size_t i = 0; i < _systems.size(); ++i) {
        auto& system = _systems[i];
        Safely("physics step", [&] { system->OnPhysicsStep(float(FixedDeltaTime)); });
    }
}

void Engine::RunStarts() {
    // Start may enable more components; they join this same pass.
    for (size_t i = 0; i < _startQueue.size(); ++i) {
        Component* component = _startQueue[i].Get();
        // An entry can be out of date: the component is gone, was started through an earlier
        // entry, or was disabled first. One disabled before its Start is queued again by
        // EnableComponent.
        if (component == nullptr || component->_started || !component->_live) {
            continue;
        }
        // Set before the call, so a component that switches itself off and on inside Start is not
        // queued for a second one.
        component->_started = true;
        Guarded(*component, "Start", [&] { component->Start(); });
    }
    _startQueue.clear();
}

template <class F>
void Engine::ForEachLive(F&& call) {
    // While the counter is raised the list is not compacted, so indexes stay put and components
    // that leave only empty their slots. The call must not let an exception out, or the counter
    // would stay raised.
    ++_iterating;
    // Components enabled during the pass sit past `count` and wait for the next one.
    const size_t count = _updateList.size();
    for (size_t i = 0; i < count; ++i) {
        Component* component = _updateList[i];
        if (component != nullptr && component->_started) {
            call(*component);
        }
    }
    --_iterating;
}

void Engine::CompactUpdateList() {
    if (!_updateListDirty || _iterating > 0) {
        return;
    }
    // Order is kept, and each component learns its new position, which is how it finds its slot
    // later. A list of A, null, B becomes A, B, and B's index goes from 2 to 1.
    std::erase(_updateList, nullptr);
    for (size_t i = 0; i < _updateList.size(); ++i) {
        _updateList[i]->_updateIndex = int32_t(i);
    }
    _updateListDirty = false;
}

void Engine::EndOfFrame() {
    // Objects destroyed during the frame go before a pending scene is loaded.
    ProcessDestroys();
    // Comparing handles before and after shows whether the load really replaced the active scene.
    int activeScene = _scenes.active().handle();
    Safely("scene load", [&] { _scenes.ProcessPendingLoad(_frameCount); });
    if (_scenes.active().handle() != activeScene) {
        // A scene's physics steps count from its load: the same level, loaded after whatever came before,
        // gets its steps on the same frames and so plays the same.
        _fixedAccumulator = 0;
        StepInterpolator::SnapAll();
    }
    // Takes up destroy requests made while the scene was changing, so they do not wait another
    // frame.
    ProcessDestroys();
    for (size_t i = 0; i < _systems.size(); ++i) {
        auto& system = _systems[i];
        Safely("end of frame", [&] { system->OnEndOfFrame(); });
    }
    CompactUpdateList();
}

// Emptied slots that still await compaction are not counted.
size_t Engine::liveComponentCount() const {
    return size_t(
        std::count_if(_updateList.begin(), _updateList.end(), [](Component* c) { return c != nullptr; }));
}

// Must be called while the exception is being handled, as the text is taken from
// std::current_exception().
void Engine::LogEscaped(const Component& component, const char* callback) {
    std::string owner = component._gameObject ? component._gameObject->name() : std::string("?");
    Log::Error("Unhandled exception in {}.{} on '{}': {}", DottedTypeName(typeid(component)), callback, owner,
               DescribeException(std::current_exception()));
}

void Engine::OnAttached(Component& component) {
    // During building the component is only queued; FlushWakeQueue calls Awake and OnEnable later.
    if (building()) {
        _wakeQueue.emplace_back(&component);
        return;
    }
    GameObject& object = component.gameObject();
    // Nothing is lost by returning here: Activate wakes the component when its object is first
    // activated.
    if (!object.activeInHierarchy()) {
        return;
    }
    component._awoken = true;
    Guarded(component, "Awake", [&] { component.Awake(); });
    // Awake may have disabled or destroyed the component or switched its object off, so all of
    // this is checked after the call.
    if (component._enabled && !component._destroying && object.activeInHierarchy()) {
        EnableComponent(component);
    }
}

void Engine::FlushWakeQueue() {
    // Wake-ups may build more (Instantiate in Awake): those queue up behind and run in this same pass.
    for (size_t i = 0; i < _wakeQueue.size(); ++i) {
        Component* component = _wakeQueue[i].Get();
        // Components on an inactive object are dropped from the queue with _awoken still false, so
        // a later Activate wakes them.
        if (component == nullptr || component->_destroying || !component->gameObject().activeInHierarchy()) {
            continue;
        }
        // OnAttached and Activate can both queue the same component during building; the flags
        // keep Awake and OnEnable from running twice.
        if (!component->_awoken) {
            component->_awoken = true;
            Guarded(*component, "Awake", [&] { component->Awake(); });
        }
        if (component->_enabled && !component->_live && !component->_destroying &&
            component->gameObject().activeInHierarchy()) {
            EnableComponent(*component);
        }
    }
    _wakeQueue.clear();
}

void Engine::EnableComponent(Component& component) {
    if (component._live) {
        return;
    }
    // The flag, the update slot and the start entry are all in place before OnEnable runs, so a
    // component that disables itself there finds a slot to empty.
    component._live = true;
    if (component._receivesUpdates && component._updateIndex < 0) {
        component._updateIndex = int32_t(_updateList.size());
        _updateList.push_back(&component);
    }
    if (!component._started) {
        _startQueue.emplace_back(&component);
    }
    Guarded(component, "OnEnable", [&] { component.OnEnable(); });
}

void Engine::DisableComponent(Component& component, bool stopRoutines) {
    // Comes before the check for being live, because a component disabled through SetEnabled keeps
    // its routines and they still have to stop when its object goes.
    if (stopRoutines) {
        _scheduler.StopAll(&component);
    }
    if (!component._live) {
        return;
    }
    // Cleared before OnDisable, so a nested call to disable the component returns at once.
    component._live = false;
    if (component._updateIndex >= 0) {
        // The slot is emptied, not erased, since a pass may be walking the list by index.
        _updateList[size_t(component._updateIndex)] = nullptr;
        component._updateIndex = -1;
        _updateListDirty = true;
    }
    Guarded(component, "OnDisable", [&] { component.OnDisable(); });
}

void Engine::Activate(GameObject& object) {
    object._activeInHierarchy = true;
    // The size is read again on each round because callbacks may add components, and the loop ends
    // as soon as one of them deactivates the object.
    for (size_t i = 0; i < object._components.size() && object._activeInHierarchy; ++i) {
        Component& component = *object._components[i];
        if (&component == object._transform || component._destroying) {
            continue;
        }
        if (building()) {
            _wakeQueue.emplace_back(&component);
            continue;
        }
        if (!component._awoken) {
            component._awoken = true;
            Guarded(component, "Awake", [&] { component.Awake(); });
        }
        if (component._enabled && object._activeInHierarchy) {
            EnableComponent(component);
        }
    }
    if (!object._activeInHierarchy) {
        return; // a callback switched it off again
    }
    for (size_t i = 0; i < object._children.size(); ++i) {
        GameObject& child = *object._children[i];
        // A child switched off by its own flag keeps its whole subtree inactive, and one that a
        // callback has already activated is not activated again.
        if (child._activeSelf && !child._activeInHierarchy && object._activeInHierarchy) {
            Activate(child);
        }
    }
}

void Engine::Deactivate(GameObject& object, bool stopRoutines) {
    // Only the hierarchy flag changes. Children keep their own _activeSelf, from which Activate
    // later restores the same subtree.
    object._activeInHierarchy = false;
    for (size_t i = 0; i < object._components.size(); ++i) {
        Component& component = *object._components[i];
        if (&component != object._transform) {
            DisableComponent(component, stopRoutines);
        }
    }
    for (size_t i = 0; i < object._children.size(); ++i) {
        GameObject& child = *object._children[i];
        if (child._activeInHierarchy) {
            Deactivate(child, stopRoutines);
        }
    }
}

// Only marks and queues the object; ProcessDestroys does the work at the end of the frame. Until
// then the mark on a component keeps it from being woken or enabled.
void Engine::ScheduleDestroy(Object* object) {
    if (auto* gameObject = dynamic_cast<GameObject*>(object)) {
        gameObject->_destroying = true;
    } else if (auto* component = dynamic_cast<Component*>(object)) {
        if (component == &component->gameObject().transform()) {
            Log::Error("Destroying the Transform of '{}' is not permitted; destroy the GameObject instead.",
                       component->name());
            return;
        }
        component->_destroying = true;
    } else {
        Log::Warning("Destroy called on a {} that is not a scene object; ignored.",
                     DottedTypeName(typeid(*object)));
        return;
    }
    _destroyQueue.emplace_back(object);
}

void Engine::ProcessDestroys() {
    // Requests made by OnDisable or OnDestroy land in the emptied queue and are handled by another
    // round of this same call.
    while (!_destroyQueue.empty()) {
        auto queue = std::move(_destroyQueue);
        // A moved-from container has no promised content, so it is emptied explicitly.
        _destroyQueue.clear();
        for (auto& entry : queue) {
            Object* object = entry.Get();
            if (object == nullptr) {
                continue; // went with its parent
            }
            if (auto* gameObject = dynamic_cast<GameObject*>(object)) {
                DestroyNow(*gameObject);
            } else if (auto* component = dynamic_cast<Component*>(object)) {
                DestroyNow(*component);
            }
        }
    }
}

void Engine::SendDestroy(GameObject& object) {
    for (size_t i = 0; i < object._components.size(); ++i) {
        Component& component = *object._components[i];
        _scheduler.StopAll(&component);
        // Only components that had their Awake get OnDestroy, and clearing the flag first keeps it
        // to one call. A parent's components hear it before those of its children.
        if (component._awoken) {
            component._awoken = false;
            Guarded(component, "OnDestroy", [&] { component.OnDestroy(); });
        }
    }
    for (size_t i = 0; i < object._children.size(); ++i) {
        SendDestroy(*object._children[i]);
    }
}

void Engine::DestroyNow(GameObject& object) {
    Ref<GameObject> alive(&object);
    object._destroying = true;
    // The whole subtree gets OnDisable before the first OnDestroy, and memory is released only
    // after both.
    if (object._activeInHierarchy) {
        Deactivate(object, true);
    }
    SendDestroy(object);
    // A callback may have caused the object to be freed already, after which it must not be
    // touched.
    if (!alive) {
        return;
    }
    std::unique_ptr<GameObject> owned;
    if (GameObject* parent = object._parent) {
        auto& siblings = parent->_children;
        auto it =
            std::find_if(siblings.begin(), siblings.end(), [&](const auto& c) { return c.get() == &object; });
        if (it != siblings.end()) {
            owned = std::move(*it);
            siblings.erase(it);
        }
    } else if (SceneContent* scene = object.scene()) {
        owned = scene->TakeRoot(object);
    }
    // The object is freed here, once its parent or scene has let go of it, so its destructor does
    // not run in the middle of changing that list.
    owned.reset();
}

void Engine::DestroyNow(Component& component) {
    Ref<Component> alive(&component);
    DisableComponent(component, true);
    if (component._awoken && alive) {
        component._awoken = false;
        Guarded(component, "OnDestroy", [&] { component.OnDestroy(); });
    }
    if (!alive) {
        return;
    }
    auto& list = component.gameObject()._components;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.get() == &component; });
    if (it != list.end()) {
        // Moved out before the erase, so the destructor runs at the end of this block, when the
        // list no longer contains the component.
        auto owned = std::move(*it);
        list.erase(it);
    }
}

void Engine::UnloadScene(SceneContent& scene) {
    // Systems are told before the first object is destroyed, while they can still read the scene's
    // content.
    for (size_t i = 0; i < _systems.size(); ++i) {
        auto& system = _systems[i];
        Safely("scene unload", [&] { system->OnSceneUnloading(scene); });
    }
    // Destroying one root may take another with it, so the list holds references that turn null
    // instead of raw pointers.
    std::vector<Ref<GameObject>> roots;
    for (GameObject* root : scene.GetRootGameObjects()) {
        roots.emplace_back(root);
    }
    for (auto& root : roots) {
        if (GameObject* object = root.Get()) {
            DestroyNow(*object);
        }
    }
}

void Engine::MarkPersistent(GameObject& object) {
    if (object.parent() != nullptr) {
        Log::Warning("DontDestroyOnLoad only works for root objects; '{}' has a parent.", object.name());
        return;
    }
    SceneContent* scene = object.scene();
    if (scene == &_scenes.persistent() || scene == nullptr) {
        return;
    }
    // Only ownership moves, and the children go along with their root. Unloading the active scene
    // then no longer reaches the object.
    auto owned = scene->TakeRoot(object);
    _scenes.persistent().AddRoot(std::move(owned));
}

} // namespace Platform
