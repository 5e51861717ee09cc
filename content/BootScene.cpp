#include "content/BootScene.h"

#include "content/AudioContent.h"
#include "content/FadeContent.h"
#include "content/LoadingScreen.h"
#include "content/OutsideServices.h"
#include "content/WindowsContent.h"
#include "core/startup/GameInitializer.h"
#include "gameplay/flight/SpeedController.h"
#include "gameplay/skins/SkinsManager.h"
#include "platform/engine/GameObject.h"

namespace Content {

void BootScene::Build(Platform::SceneContent& /*scene*/) {
    Core::GameInitializer::SetManagerFactory(
        10, [] { return std::make_shared<Gameplay::Skins::SkinsManager>(); });
    Core::GameInitializer::SetManagerFactory(
        12, [] { return std::make_shared<Gameplay::Fly::SpeedController>(); });
    auto* initializer = Platform::GameObject::Create("GameInitializer");
    initializer->AddComponent<Core::GameInitializer>()->loadingLabelAnimation = LoadingScreen::Build();
    WindowsContent::Build();
    FadeContent::Build();
    OutsideServices::Build();
    AudioContent::Build();
}

} // namespace Content
