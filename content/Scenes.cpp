#include "content/Scenes.h"

#include "content/BootScene.h"
#include "platform/engine/SceneManager.h"

namespace Content {

void RegisterScenes(Platform::SceneManager& scenes) {
    scenes.Register(BootScene::Name, &BootScene::Build);
}

} // namespace Content
