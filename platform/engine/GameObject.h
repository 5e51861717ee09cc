#pragma once

#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace Platform {

class Component;
class Transform;
class SceneContent;

// A node of the scene graph: name, tag, active flag, a Transform, components and children.
// A scene owns its root objects; an object owns its children and its components.
class GameObject final : public Object {
public:
    // Creates an active root object in the active scene. The returned pointer stays valid until the
    // object is destroyed; keep a Ref<GameObject> across frames.
    static GameObject* Create(std::string name = "GameObject");
    // Creates an object as a child of `parent`, at the parent's origin.
    static GameObject* Create(std::string name, Transform& parent);
    // Creates an object whose transform is a subclass of Transform (RectTransform for UI), as a root of
    // the active scene or as a child of `parent`.
    static GameObject* CreateWith(std::unique_ptr<Transform> transform, std::string name, Transform* parent);

    ~GameObject() override;

    const std::string& name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& tag() const { return _tag; }
    void SetTag(std::string tag);
    bool CompareTag(std::string_view tag) const { return _tag == tag; }
    int layer() const { return _layer; }
    void SetLayer(int layer) { _layer = layer; }

    Transform& transform() const { return *_transform; }

    bool activeSelf() const { return _activeSelf; }
    bool activeInHierarchy() const { return _activeInHierarchy; }
    // Activation propagates to the children: OnEnable/OnDisable for every component whose effective
    // state changes, Awake first for those that never woke.
    void SetActive(bool active);

    // Adds a component; Awake and OnEnable run inside the call when the object is active.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        Attach(std::move(component));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (const auto& component : _components) {
            if (auto* match = As<T>(component.get()); match != nullptr && !IsDying(*component)) {
                return match;
            }
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& component : _components) {
            if (auto* match = As<T>(component.get()); match != nullptr && !IsDying(*component)) {
                found.push_back(match);
            }
        }
        return found;
    }
    // Tree order, this object first. Inactive objects are skipped unless asked for.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        Visit(includeInactive, [&](const GameObject& object) {
            found = object.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        Visit(includeInactive, [&](const GameObject& object) {
            for (T* component : object.GetComponents<T>()) {
                found.push_back(component);
            }
            return true;
        });
        return found;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* object = this; object != nullptr; object = object->_parent) {
            if (T* found = object->GetComponent<T>()) {
                return found;
            }
        }
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return _components; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return _children; }
    GameObject* parent() const { return _parent; }
    SceneContent* scene() const;
    bool isDestroying() const { return _destroying; }

    // Finds an active object anywhere in the loaded scenes, by name or by a '/' path from a root
    // ("Canvas/PrivacyPolicyWindow/acceptButton"; a leading '/' anchors at a root).
    static GameObject* Find(std::string_view nameOrPath);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

private:
    GameObject(std::string name, std::unique_ptr<Transform> transform);
    friend class Transform;
    friend class Engine;
    friend class Lifecycle;
    friend class SceneContent;

    void Attach(std::unique_ptr<Component> component);
    static bool IsDying(const Component& component);

    // dynamic_cast<T*>(component), with its answer kept for each kind of component that met it: the
    // game asks for the same few types among the same few kinds of components over and over.
    template <class T>
    struct CastAnswers {
        static constexpr size_t Size = 32;
        static inline thread_local const std::type_info* kinds[Size] = {};
        static inline thread_local bool matches[Size] = {};
    };
    template <class T>
    static T* As(Component* component) {
        if constexpr (std::is_base_of_v<Component, T>) {
            const std::type_info* kind = &typeid(*component);
            const size_t slot = (reinterpret_cast<uintptr_t>(kind) >> 4) % CastAnswers<T>::Size;
            if (CastAnswers<T>::kinds[slot] == kind) {
                return CastAnswers<T>::matches[slot] ? static_cast<T*>(component) : nullptr;
            }
            T* match = dynamic_cast<T*>(component);
            CastAnswers<T>::kinds[slot] = kind;
            CastAnswers<T>::matches[slot] = match != nullptr;
            return match;
        } else {
            return dynamic_cast<T*>(component); // an interface beside Component: a cross cast
        }
    }
    template <class F>
    bool Visit(bool includeInactive, F&& visit) const {
        if (!includeInactive && !_activeInHierarchy) {
            return true;
        }
        if (!visit(*this)) {
            return false;
        }
        for (const auto& child : _children) {
            if (!child->Visit(includeInactive, visit)) {
                return false;
            }
        }
        return true;
    }

    std::string _name;
    std::string _tag = "Untagged";
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    bool _destroying = false;
    Transform* _transform = nullptr;
    GameObject* _parent = nullptr;
    SceneContent* _scene = nullptr; // for root objects; children ask their root
    std::vector<std::unique_ptr<Component>> _components;
    std::vector<std::unique_ptr<GameObject>> _children;
};

} // namespace Platform
