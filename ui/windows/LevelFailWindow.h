#pragma once

#include "core/registry/ManagerReference.h"
#include "core/ui/windows/Window.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "services/ads/AppLovinAdComponent.h"

#include <string>

namespace UI::Windows {

// Shown when the last plane is lost: the level number and a retry that reloads the level, with an
// interstitial after it on every third level.
class LevelFailWindow : public Core::UI::Windows::UIWindow {
public:
    static constexpr const char* Name = "LevelFailWindow";
    static constexpr const char* Placement = "level_failed_window";

    Platform::Ref<Platform::Text> levelLabel;
    std::string levelTextTemplate = "Level {0}";
    Platform::Ref<Platform::Button> retryButton;

    void Open(Core::UI::Windows::IWindowsManager& windowsManager,
              const Core::UI::Windows::WindowArgs& args) override;
    void OnDestroy() override;

private:
    void OnRetry();

    Platform::Ref<Core::Ads::AppLovinAdComponent> _interstitialAdComponent;
    int _levelId = 0;
    std::string _sceneName;
    Platform::EventToken _retryToken;
};

} // namespace UI::Windows
