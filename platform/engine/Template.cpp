#include "platform/engine/Template.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace Platform {

GameObject* Instantiate(const Template& original, Transform* parent, bool worldPositionStays) {
    auto& engine = Engine::Current();
    GameObject* root = nullptr;
    {
        // The copy wakes as a whole when the scope closes, after every component is in place.
        Engine::BuildScope scope(engine);
        root = GameObject::Create(original.name());
        original.BuildInto(*root);
        if (parent != nullptr) {
            root->transform().SetParent(parent, worldPositionStays);
        }
    }
    return root;
}

GameObject* Instantiate(const Template& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    auto& engine = Engine::Current();
    GameObject* root = nullptr;
    {
        Engine::BuildScope scope(engine);
        root = GameObject::Create(original.name());
        original.BuildInto(*root);
        if (parent != nullptr) {
            root->transform().SetParent(parent, false);
        }
        root->transform().SetPositionAndRotation(position, rotation);
    }
    return root;
}

void DontDestroyOnLoad(GameObject& object) {
    Engine::Current().MarkPersistent(object);
}

} // namespace Platform
