#pragma once

#include "core/registry/ManagerReference.h"
#include "core/ui/windows/Window.h"
#include "gameplay/skins/SkinsManager.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/SpriteAtlas.h"
#include "services/ads/AppLovinAdComponent.h"

#include <functional>

namespace UI::Windows {

// Presents a newly won skin: collected for free (a bought plane that still has to be folded) or by
// watching a rewarded video (a bonus skin, bought and selected as a bomb skin once the video starts).
class PlaneUnlockedWindow : public Core::UI::Windows::UIWindow {
public:
    static constexpr const char* Name = "PlaneUnlockedWindow";

    Platform::Ref<Platform::Image> preview;
    Platform::SpriteAtlas* skinsSpriteAtlas = nullptr;
    Platform::Ref<Platform::CanvasGroup> freeView;
    Platform::Ref<Platform::CanvasGroup> adsView;
    Platform::Ref<Platform::Button> collectButton;
    Platform::Ref<Platform::Button> adsCollectButton;
    Platform::Ref<Platform::Button> continueButton;

    void Open(Core::UI::Windows::IWindowsManager& windowsManager,
              const Core::UI::Windows::WindowArgs& args) override;
    void OnDestroy() override;

    bool freeCollection() const { return _free; }

private:
    void OnCollect();
    void OnVideoAsked();
    void OnAdShown();
    static void Show(Platform::CanvasGroup* group, bool shown);

    std::function<void()> _callback;
    int _planeId = 0;
    int _spriteId = 0;
    bool _free = true;
    Platform::Ref<Core::Ads::AppLovinAdComponent> _adComponent;
    Platform::EventToken _collectToken, _videoToken, _continueToken, _shownToken;
    Core::ManagersSystem::ManagerReference<Gameplay::Skins::SkinsManager> _skinsManager;
};

} // namespace UI::Windows
