#include "content/BootScene.h"

#include "core/startup/GameInitializer.h"
#include "platform/engine/GameObject.h"

namespace Content {

void BootScene::Build(Platform::SceneContent& /*scene*/) {
    auto* initializer = Platform::GameObject::Create("GameInitializer");
    initializer->AddComponent<Core::GameInitializer>();
}

} // namespace Content
