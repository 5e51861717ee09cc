/*
 * Builds the nodes of the scene graph, switches them on and off, and finds them by name, path or
 * tag. Creation hands the new object to its parent or to the active scene, so callers hold only a
 * raw pointer. Activation and attachment first update the node's own fields and then go to the
 * engine. Searches take the active scene first and the persistent one second, in tree order. A tag
 * index shared by the objects shortens tag searches; SetTag and the destructor keep it in step.
 */
#include "platform/engine/GameObject.h"

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"

#include <algorithm>

namespace Platform {

namespace {

// Must equal the initial value of _tag in the header. The constructor adds nothing to the index,
// so objects that start with this tag are found only by the full walk.
constexpr std::string_view DefaultTag = "Untagged";

// Every object that carries a tag of its own, by tag: a search for a rare tag (the main camera, once a
// frame and more) looks at these few instead of walking every loaded object.
struct TagIndex {
    // A list stays here after its last object leaves, so a tag once used keeps an entry, possibly
    // empty. An object is in one list at most, because SetTag removes it before adding it again.
    std::vector<std::pair<std::string, std::vector<GameObject*>>> tags;

    // The pointer holds only until Add brings in a new tag, which may move the lists in memory.
    std::vector<GameObject*>* Find(std::string_view tag) {
        for (auto& [name, objects] : tags) {
            if (name == tag) {
                return &objects;
            }
        }
        return nullptr;
    }
    void Add(std::string_view tag, GameObject* object) {
        if (tag == DefaultTag) {
            return;
        }
        if (auto* objects = Find(tag)) {
            objects->push_back(object);
        } else {
            tags.emplace_back(std::string(tag), std::vector<GameObject*>{object});
        }
    }
    // Fills the gap with the last entry instead of shifting the rest, so the lists keep no order
    // and a search has to sort what it takes from them. An object that is not listed is passed
    // over.
    void Remove(std::string_view tag, GameObject* object) {
        if (auto* objects = Find(tag)) {
            if (auto it = std::find(objects->begin(), objects->end(), object); it != objects->end()) {
                *it = objects->back();
                objects->pop_back();
            }
        }
    }
};

// Never freed: objects may outlive every other static at exit.
TagIndex& Tagged() {
    static auto* index = new TagIndex;
    return *index;
}

} // namespace

// The Transform must not be null. It goes straight into the list as the first component, because
// Attach refuses a Transform.
GameObject::GameObject(std::string name, std::unique_ptr<Transform> transform) : _name(std::move(name)) {
    _transform = transform.get();
    _transform->_gameObject = this;
    _components.push_back(std::move(transform));
}

GameObject::~GameObject() {
    // Children first, then components, so that nothing outlives what it may point at.
    _children.clear();
    // Taken from the back, so the Transform, put in first by the constructor, goes last and the
    // other components can still reach it while they are destroyed.
    while (!_components.empty()) {
        _components.pop_back();
    }
    Tagged().Remove(_tag, this);
}

void GameObject::SetTag(std::string tag) {
    // Has to run while _tag still holds the old text, which names the list to take the object
    // from.
    Tagged().Remove(_tag, this);
    _tag = std::move(tag);
    Tagged().Add(_tag, this);
}

GameObject* GameObject::Create(std::string name) {
    return CreateWith(std::make_unique<Transform>(), std::move(name), nullptr);
}

GameObject* GameObject::Create(std::string name, Transform& parent) {
    return CreateWith(std::make_unique<Transform>(), std::move(name), &parent);
}

GameObject* GameObject::CreateWith(std::unique_ptr<Transform> transform, std::string name,
                                   Transform* parent) {
    auto& engine = Engine::Current();
    // The constructor is private, so make_unique cannot call it. The unique_ptr owns the object
    // until the parent or the scene takes it over.
    std::unique_ptr<GameObject> object(new GameObject(std::move(name), std::move(transform)));
    GameObject* raw = object.get();
    if (parent != nullptr) {
        GameObject& up = parent->gameObject();
        raw->_parent = &up;
        // A new object has _activeSelf set, so its effective state is simply that of the parent:
        // under an inactive parent it starts inactive.
        raw->_activeInHierarchy = up._activeInHierarchy;
        up._children.push_back(std::move(object));
    } else {
        raw->_activeInHierarchy = true;
        engine.scenes().active().AddRoot(std::move(object));
    }
    return raw;
}

// Only a root's _scene is read, so the answer comes from the top of the parent chain.
SceneContent* GameObject::scene() const {
    const GameObject* node = this;
    while (node->_parent != nullptr) {
        node = node->_parent;
    }
    return node->_scene;
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) {
        return;
    }
    _activeSelf = active;
    // The parent's effective flag already sums up the chain above it. Under an inactive parent,
    // SetActive(true) leaves nowActive false, equal to the old state, so only _activeSelf changes
    // and the engine is not called.
    bool parentActive = _parent == nullptr || _parent->_activeInHierarchy;
    bool nowActive = parentActive && active;
    if (nowActive == _activeInHierarchy) {
        return;
    }
    auto& engine = Engine::Current();
    if (nowActive) {
        engine.Activate(*this);
    } else {
        engine.Deactivate(*this, true);
    }
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    // Checked before anything changes: on the throw the object is as it was, and the refused
    // component is destroyed with the parameter. Subclasses of Transform are caught too.
    if (dynamic_cast<Transform*>(component.get()) != nullptr) {
        throw InvalidOperationException("A GameObject has exactly one Transform; '" + _name +
                                        "' has it already.");
    }
    Component& added = *component;
    added._gameObject = this;
    // Moving the pointer leaves the component at its address, so the reference taken above still
    // holds. It must be in the list before OnAttached, so that code run from there can find it
    // with GetComponent.
    _components.push_back(std::move(component));
    Engine::Current().OnAttached(added);
}

// The header only declares Component, so its lookup templates ask here which components to pass
// over.
bool GameObject::IsDying(const Component& component) {
    return component._destroying;
}

namespace {

// Works in two stages: from the roots down, then anywhere in the tree. For "Canvas/Window/Button"
// the first stage looks for an active root named Canvas and asks its Transform for
// "Window/Button". A bare name goes straight to the second stage. The result is null when no
// active object matches.
GameObject* FindInRoots(const std::vector<std::unique_ptr<GameObject>>& roots, std::string_view nameOrPath) {
    bool anchored = !nameOrPath.empty() && nameOrPath.front() == '/';
    if (anchored) {
        nameOrPath.remove_prefix(1);
    }
    size_t slash = nameOrPath.find('/');
    if (slash != std::string_view::npos) {
        std::string_view head = nameOrPath.substr(0, slash);
        std::string_view rest = nameOrPath.substr(slash + 1);
        for (const auto& root : roots) {
            if (!root->activeInHierarchy()) {
                continue;
            }
            if (root->name() == head) {
                if (Transform* found = root->transform().Find(rest);
                    found != nullptr && found->gameObject().activeInHierarchy()) {
                    return &found->gameObject();
                }
            }
        }
        // With a leading slash the first part of the path must be a root; without one it may name
        // a deeper object, so the search goes on.
        if (anchored) {
            return nullptr;
        }
    }
    // A bare name (or an unanchored path whose head is not a root): search the whole tree.
    std::string_view last =
        slash == std::string_view::npos ? nameOrPath : nameOrPath.substr(nameOrPath.rfind('/') + 1);
    GameObject* found = nullptr;
    for (const auto& root : roots) {
        std::vector<GameObject*> stack{root.get()};
        while (!stack.empty() && found == nullptr) {
            GameObject* node = stack.back();
            stack.pop_back();
            // Nothing under an inactive object counts as active, so the whole branch is dropped.
            if (!node->activeInHierarchy()) {
                continue;
            }
            if (node->name() == last) {
                if (slash == std::string_view::npos) {
                    found = node;
                    break;
                }
                // Check that the path matches upwards.
                std::string_view path = nameOrPath;
                // Takes parts off the end of the path while climbing. For "Window/Panel/Button"
                // the node is compared with Button, its parent with Panel and the grandparent with
                // Window. Running out of parents first is a mismatch; ancestors above Window do
                // not matter.
                GameObject* up = node;
                bool matches = true;
                while (!path.empty()) {
                    size_t cut = path.rfind('/');
                    std::string_view part = cut == std::string_view::npos ? path : path.substr(cut + 1);
                    path = cut == std::string_view::npos ? std::string_view{} : path.substr(0, cut);
                    if (up == nullptr || up->name() != part) {
                        matches = false;
                        break;
                    }
                    up = up->parent();
                }
                if (matches) {
                    found = node;
                    break;
                }
            }
            const auto& children = node->children();
            // Pushed in reverse so that the first child is popped first. This gives parent before
            // children and siblings in order, and the first match in that order wins.
            for (auto it = children.rbegin(); it != children.rend(); ++it) {
                stack.push_back(it->get());
            }
        }
        if (found != nullptr) {
            break;
        }
    }
    return found;
}

template <class F>
void ForEachLoaded(F&& visit) {
    auto& scenes = Engine::Current().scenes();
    // The order decides between equals: Find keeps the first hit, so an object in the active scene
    // hides a namesake in the persistent one.
    visit(scenes.active().roots());
    visit(scenes.persistent().roots());
}

} // namespace

GameObject* GameObject::Find(std::string_view nameOrPath) {
    GameObject* found = nullptr;
    ForEachLoaded([&](const auto& roots) {
        if (found == nullptr) {
            found = FindInRoots(roots, nameOrPath);
        }
    });
    return found;
}

namespace {

// Where an object comes in a walk of the loaded scenes: its scene's rank, then the index of each object
// from its root down among its siblings.
std::vector<size_t> TreePlace(const GameObject& object, const SceneContent& active) {
    std::vector<size_t> place;
    const GameObject* node = &object;
    for (; node->parent() != nullptr; node = node->parent()) {
        const auto& siblings = node->parent()->children();
        place.push_back(size_t(std::find_if(siblings.begin(), siblings.end(),
                                            [&](const auto& child) { return child.get() == node; }) -
                               siblings.begin()));
    }
    const auto& roots = node->scene()->roots();
    place.push_back(size_t(
        std::find_if(roots.begin(), roots.end(), [&](const auto& root) { return root.get() == node; }) -
        roots.begin()));
    place.push_back(node->scene() == &active ? 0 : 1);
    // Collected from the object upwards, so turned round to begin with the scene. The third child
    // of the second root in the active scene collects 2, 1, 0 and ends as 0, 1, 2. A parent's
    // place is a prefix of its children's and so sorts before them, as in the walk.
    std::reverse(place.begin(), place.end());
    return place;
}

} // namespace

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> found;
    // The same objects, in the same order, as the walk below gives: active ones in the loaded scenes.
    constexpr size_t MostToPlace = 8;
    auto& scenes = Engine::Current().scenes();
    const SceneContent* active = &scenes.active();
    const SceneContent* persistent = &scenes.persistent();
    // Only for short lists, since placing an object means a climb with a search among the siblings
    // at each level. If both scenes were the same one, the walk would list each match twice, so
    // that case is left to it.
    if (std::vector<GameObject*>* tagged = Tagged().Find(tag);
        tagged != nullptr && tagged->size() <= MostToPlace && active != persistent) {
        for (GameObject* object : *tagged) {
            // Reached by the walk: it and every object above it active, its root in a loaded scene.
            const GameObject* node = object;
            // Stops at the first inactive object or at the root; the test below tells the two
            // apart before it looks at the scene.
            while (node->activeInHierarchy() && node->parent() != nullptr) {
                node = node->parent();
            }
            if (node->activeInHierarchy() && (node->_scene == active || node->_scene == persistent)) {
                found.push_back(object);
            }
        }
        if (found.size() > 1) {
            std::vector<std::pair<std::vector<size_t>, GameObject*>> placed;
            for (GameObject* object : found) {
                placed.emplace_back(TreePlace(*object, *active), object);
            }
            // No two objects share a place, so the pointers in the pairs never decide the order.
            std::sort(placed.begin(), placed.end());
            for (size_t i = 0; i < placed.size(); ++i) {
                found[i] = placed[i].second;
            }
        }
        return found;
    }
    // The default tag is never indexed, so for it a missing entry proves nothing and the walk has
    // to run.
    if (tag != DefaultTag && Tagged().Find(tag) == nullptr) {
        return found; // no object carries it
    }
    ForEachLoaded([&](const auto& roots) {
        for (const auto& root : roots) {
            root->Visit(false, [&](const GameObject& object) {
                if (object.CompareTag(tag)) {
                    found.push_back(const_cast<GameObject*>(&object));
                }
                // Returning false would end the walk of this root at its first match.
                return true;
            });
        }
    });
    return found;
}

// Gathers the full list and takes its first entry in tree order; null when no active object in the
// loaded scenes has the tag.
GameObject* GameObject::FindWithTag(std::string_view tag) {
    auto found = FindGameObjectsWithTag(tag);
    return found.empty() ? nullptr : found.front();
}

} // namespace Platform
