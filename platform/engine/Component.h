#pragma once

#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Platform {

class GameObject;
class Transform;
class Collision;
class Collider;
class RoutineHandle;
class Routine;

// A piece of behaviour attached to a GameObject. The engine calls the lifecycle methods below:
// Awake when the component is created on an active object (or when its object is first activated),
// OnEnable after it and on every later activation, Start once before the first Update, FixedUpdate
// every physics step, Update and LateUpdate every frame, OnDisable and OnDestroy on the way out.
class Component : public Object {
public:
    ~Component() override;

    GameObject& gameObject() const { return *_gameObject; }
    Transform& transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(const std::string& tag) const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    // The designer's switch. A disabled component gets no updates; it keeps its routines running.
    bool enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;

    // Routines owned by this component: they stop when its object is deactivated or destroyed.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(const RoutineHandle& routine);
    void StopAllCoroutines();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    virtual void OnApplicationQuit() {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}

    // What the renderer gathers a component as, so that its walk over the scene each frame tells the
    // few drawn kinds from the rest without a cast per component; set by those kinds' constructors.
    enum class DrawnAs : uint8_t { Nothing, Mesh, Line, Particles, Canvas, Settings };
    DrawnAs drawnAs() const { return _drawnAs; }

protected:
    Component() = default;
    // Components that never update (Transform and pure data holders) stay off the update lists.
    void SetReceivesUpdates(bool receives) { _receivesUpdates = receives; }
    void SetDrawnAs(DrawnAs kind) { _drawnAs = kind; }

private:
    friend class GameObject;
    friend class Engine;
    friend class Lifecycle;

    GameObject* _gameObject = nullptr;
    bool _enabled = true;
    bool _receivesUpdates = true;
    bool _awoken = false;
    bool _started = false;
    bool _live = false;       // between OnEnable and OnDisable
    bool _destroying = false; // Destroy was called
    DrawnAs _drawnAs = DrawnAs::Nothing;
    int32_t _updateIndex = -1; // position in the engine's update list while live
};

} // namespace Platform

#include "platform/engine/GameObject.h"

namespace Platform {

template <class T>
T* Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}

template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return _gameObject->GetComponentInChildren<T>(includeInactive);
}

template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return _gameObject->GetComponentsInChildren<T>(includeInactive);
}

} // namespace Platform
