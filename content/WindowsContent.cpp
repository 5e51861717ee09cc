#include "content/WindowsContent.h"

#include "content/BootScene.h"
#include "content/LevelCompleteWindowTemplate.h"
#include "content/LevelFailWindowTemplate.h"
#include "content/NoAdsWindowTemplate.h"
#include "content/PlaneUnlockedWindowTemplate.h"
#include "content/PrivacyWindowTemplate.h"
#include "content/SettingsWindowTemplate.h"
#include "content/ShopWindowTemplate.h"
#include "content/SkinsAtlas.h"
#include "content/Theme.h"
#include "content/UiBuilder.h"
#include "core/audio/SettingsWindow.h"
#include "core/ui/windows/OpenWindowButton.h"
#include "core/ui/windows/WindowsManager.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Template.h"
#include "platform/input/ColliderRaycaster.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSprites.h"

namespace Content {
namespace {

// The loading screen is the game's title card: the settings button is there, found and shared by every
// scene's interface, but neither seen nor pressed until a scene after the boot scene is the active one.
class HiddenInBootScene : public Platform::Component {
public:
    Platform::CanvasGroup* group = nullptr;
    void Update() override {
        const bool boot = Platform::Engine::Current().scenes().GetActiveScene().name == BootScene::Name;
        group->SetAlpha(boot ? 0.0f : 1.0f);
        group->SetInteractable(!boot);
        group->SetBlocksRaycasts(!boot);
    }
};

} // namespace
using namespace Platform;

void WindowsContent::RegisterTemplates() {
    RegisterPrivacyWindow();
    RegisterSettingsWindow();
    RegisterLevelFailWindow();
    RegisterPlaneUnlockedWindow();
    RegisterLevelCompleteWindow();
    RegisterShopWindow();
    RegisterNoAdsWindow();
    SkinsAtlas::Register();
}

void WindowsContent::Build() {
    auto* root = GameObject::CreateWith(std::make_unique<RectTransform>(), "WindowsCanvas", nullptr);
    DontDestroyOnLoad(*root);
    root->AddComponent<Canvas>()->SetSortingOrder(100); // windows above every scene's own interface
    auto* scaler = root->AddComponent<CanvasScaler>();
    scaler->SetReferenceResolution({1080, 1920});
    scaler->SetMatchWidthOrHeight(0.5f);
    auto* windows = root->AddComponent<Core::UI::Windows::WindowsManager>();
    windows->windowsHolder = &root->transform();
    // The settings button sits in the top right corner of every scene after the boot scene; windows open
    // above it.
    Button* settings = UiBuilder::TextButton("settingsButton", root->transform(),
                                             UiBuilder::At({1, 1}, {-100, -110}, {136, 136}), "", "info",
                                             UiSprites::Gear, "");
    settings->gameObject().AddComponent<Core::UI::Windows::OpenWindowButton>()->windowKey =
        UI::Windows::SettingsWindow::Name;
    settings->gameObject().AddComponent<HiddenInBootScene>()->group =
        settings->gameObject().AddComponent<Platform::CanvasGroup>();
    // Flaps and other world objects take the pointer below the interface.
    ColliderRaycaster::Install();
}

} // namespace Content
