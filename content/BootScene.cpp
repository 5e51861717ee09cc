/*
 * Fills the boot scene in two steps. First it gives GameInitializer the work for its numbered
 * phases: factories for 7, 9, 10 and 12, and an action for 11 that initialises the bonus skins.
 * Then it creates the initializer's own object, links the loading screen's label and bar to it,
 * and lets the other content builders add their objects.
 */
#include "content/BootScene.h"

#include "content/AudioContent.h"
#include "content/DebugContent.h"
#include "content/FadeContent.h"
#include "content/LoadingScreen.h"
#include "content/OutsideServices.h"
#include "content/WindowsContent.h"
#include "core/startup/GameInitializer.h"
#include "gameplay/flight/SpeedController.h"
#include "gameplay/folding/CollectionManager.h"
#include "gameplay/folding/FoldManager.h"
#include "gameplay/skins/BonusSkinsManager.h"
#include "gameplay/skins/SkinsManager.h"
#include "platform/engine/Exceptions.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Template.h"

namespace Content {

namespace {

// The bonus skins, won by playing: bomb skins of the catalogue that the player does not start with.
// Persistent, since the level complete window of the flight scene uses it; the start-up initialises it in
// phase 11, once the skins manager exists.
void BuildBonusSkins() {
    using Gameplay::BonusSkinsManager;
    auto* object = Platform::GameObject::Create("BonusSkinsManager");
    Platform::DontDestroyOnLoad(*object);
    auto* bonusSkins = object->AddComponent<BonusSkinsManager>();
    bonusSkins->skins = {
        {BonusSkinsManager::SkinType::Bomb, 1, 3},
        {BonusSkinsManager::SkinType::Bomb, 2, 4},
        {BonusSkinsManager::SkinType::Bomb, 3, 5},
        {BonusSkinsManager::SkinType::Bomb, 4, 6},
    };
    // The action runs after this function has returned, so it holds a Ref instead of the raw
    // pointer. Get gives null once the component is gone, and the action then throws a named error
    // instead of calling through a dangling pointer.
    Platform::Ref<BonusSkinsManager> handle(bonusSkins);
    Core::GameInitializer::SetPhaseAction(11, [handle] {
        BonusSkinsManager* manager = handle.Get();
        if (manager == nullptr) {
            throw Platform::NullReferenceException("The boot scene's BonusSkinsManager is gone.");
        }
        manager->Initialize();
    });
}

} // namespace

void BootScene::Build(Platform::SceneContent& /*scene*/) {
    // A factory makes its manager when it is called, so no manager is constructed here. The
    // factories are set before the GameInitializer component is added below, so they are in place
    // whenever it starts its phases.
    Core::GameInitializer::SetManagerFactory(7, [] { return std::make_shared<FoldManager>(); });
    Core::GameInitializer::SetManagerFactory(9,
                                             [] { return std::make_shared<Gameplay::CollectionManager>(); });
    Core::GameInitializer::SetManagerFactory(
        10, [] { return std::make_shared<Gameplay::Skins::SkinsManager>(); });
    Core::GameInitializer::SetManagerFactory(
        12, [] { return std::make_shared<Gameplay::Fly::SpeedController>(); });
    BuildBonusSkins();
    auto* initializer = Platform::GameObject::Create("GameInitializer");
    auto* game = initializer->AddComponent<Core::GameInitializer>();
    LoadingScreen::Parts loading = LoadingScreen::Build();
    game->loadingLabelAnimation = loading.label;
    game->loadingProgressbar = loading.bar;
    WindowsContent::Build();
    FadeContent::Build();
    OutsideServices::Build();
    AudioContent::Build();
    DebugContent::Build();
}

} // namespace Content
