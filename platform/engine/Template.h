#pragma once

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

#include <functional>
#include <memory>
#include <string>

namespace Platform {

class GameObject;
class Transform;

// A prefab: a named factory that builds an object tree. Builders in content/ register templates as
// resources; Instantiate builds a fresh copy whose components all wake together once the tree exists.
class Template : public Object {
public:
    using Build = std::function<void(GameObject& root)>;

    using RootTransform = std::function<std::unique_ptr<Transform>()>;

    Template(std::string name, Build build, RootTransform rootTransform = nullptr)
        : _name(std::move(name)), _build(std::move(build)), _rootTransform(std::move(rootTransform)) {}

    const std::string& name() const { return _name; }
    // Builds into an existing root; used by Instantiate.
    void BuildInto(GameObject& root) const { _build(root); }
    // The kind of transform the copy's root gets (a RectTransform for interface templates); null for a
    // plain Transform.
    const RootTransform& rootTransform() const { return _rootTransform; }

private:
    std::string _name;
    Build _build;
    RootTransform _rootTransform;
};

// Builds a copy of the template. With a parent, the copy is placed by the template's local values
// (worldPositionStays false) or keeps its world values (true). The copy wakes inside the call.
GameObject* Instantiate(const Template& original, Transform* parent = nullptr,
                        bool worldPositionStays = false);
GameObject* Instantiate(const Template& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);

// Builds a copy and returns its root's component of type T (null when it has none).
template <class T>
T* Instantiate(const Template& original, Transform* parent = nullptr, bool worldPositionStays = false);

// Keeps a root object (and its whole tree) alive across scene loads by moving it to the persistent
// scene. A child object cannot be kept on its own: that is a warning, and nothing changes.
void DontDestroyOnLoad(GameObject& object);

} // namespace Platform

#include "platform/engine/GameObject.h"

namespace Platform {
template <class T>
T* Instantiate(const Template& original, Transform* parent, bool worldPositionStays) {
    return Instantiate(original, parent, worldPositionStays)->template GetComponent<T>();
}
} // namespace Platform
