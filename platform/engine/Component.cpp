/*
 * Links a component to its owner and to the running engine: identity queries go to the GameObject,
 * enabling to the engine's lifecycle, and routines to the scheduler.
 */
#include "platform/engine/Component.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Transform.h"

namespace Platform {

// The engine's update list holds raw pointers, so a component that dies while listed must empty
// its slot. The slot is not erased here, as a pass may be walking the list.
Component::~Component() {
    if (_updateIndex >= 0 && Engine::HasCurrent()) {
        auto& engine = Engine::Current();
        engine._updateList[size_t(_updateIndex)] = nullptr;
        engine._updateListDirty = true;
    }
}

Transform& Component::transform() const {
    return _gameObject->transform();
}
const std::string& Component::name() const {
    return _gameObject->name();
}
const std::string& Component::tag() const {
    return _gameObject->tag();
}
bool Component::CompareTag(const std::string& tag) const {
    return _gameObject->CompareTag(tag);
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) {
        return;
    }
    // The switch is stored even on an inactive object, whose later activation reads it.
    _enabled = enabled;
    if (_gameObject == nullptr || !_gameObject->activeInHierarchy() || _destroying) {
        return;
    }
    auto& engine = Engine::Current();
    // During building, the wake queue reads the stored switch when it is flushed.
    if (engine.building()) {
        return;
    }
    if (enabled) {
        engine.EnableComponent(*this);
    } else {
        engine.DisableComponent(*this, false);
    }
}

bool Component::isActiveAndEnabled() const {
    return _enabled && _gameObject->activeInHierarchy();
}

RoutineHandle Component::StartCoroutine(Routine routine) {
    if (!_gameObject->activeInHierarchy()) {
        Log::Warning("Coroutine couldn't be started because the game object '{}' is inactive!", name());
        return {};
    }
    auto handle = routine.Detach();
    if (!handle) {
        return {};
    }
    // Passing this component as owner is what lets StopAll find the routine later.
    uint64_t id = Engine::Current().scheduler().Start(handle, handle.promise(), this);
    return RoutineHandle(id);
}

void Component::StopCoroutine(const RoutineHandle& routine) {
    if (routine) {
        Engine::Current().scheduler().Stop(routine.id());
    }
}

void Component::StopAllCoroutines() {
    Engine::Current().scheduler().StopAll(this);
}

} // namespace Platform
