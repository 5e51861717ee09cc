#include "platform/engine/Template.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

#include <memory>

namespace Platform {

namespace {

// Builds a copy; `place` positions it before anything wakes. The copy wakes as a whole when the build
// scope closes, after every component is in place.
template <class Place>
GameObject* Build(const Template& original, Place&& place) {
    GameObject* root = nullptr;
    {
        Engine::BuildScope scope(Engine::Current());
        root = original.rootTransform()
                   ? GameObject::CreateWith(original.rootTransform()(), original.name(), nullptr)
                   : GameObject::Create(original.name());
        original.BuildInto(*root);
        place(root->transform());
    }
    return root;
}

} // namespace

GameObject* Instantiate(const Template& original, Transform* parent, bool worldPositionStays) {
    return Build(original, [&](Transform& copy) {
        if (parent != nullptr) {
            copy.SetParent(parent, worldPositionStays);
        }
    });
}

GameObject* Instantiate(const Template& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    return Build(original, [&](Transform& copy) {
        if (parent != nullptr) {
            copy.SetParent(parent, false);
        }
        copy.SetPositionAndRotation(position, rotation);
    });
}

void DontDestroyOnLoad(GameObject& object) {
    Engine::Current().MarkPersistent(object);
}

} // namespace Platform
