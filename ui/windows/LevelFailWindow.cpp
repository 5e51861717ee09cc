/*
 * Shows the failed level's number and, on retry, loads the scene whose name came as the optional
 * second argument. Open collects the ad component, the level number and the scene name; OnRetry
 * then works in a fixed order: disable the button, load, close, and show the interstitial if one
 * is due.
 */
#include "ui/windows/LevelFailWindow.h"

#include "core/registry/ManagersHolder.h"
#include "platform/engine/CompositeFormat.h"
#include "platform/engine/Engine.h"
#include "services/ads/AppLovinAds.h"

namespace UI::Windows {
using namespace Platform;

void LevelFailWindow::Open(Core::UI::Windows::IWindowsManager& windowsManager,
                           const Core::UI::Windows::WindowArgs& args) {
    UIWindow::Open(windowsManager, args);
    if (Core::ManagersSystem::ManagersHolder::Contains<Core::Ads::AppLovinAds>()) {
        _interstitialAdComponent =
            Core::ManagersSystem::ManagersHolder::GetManager<Core::Ads::AppLovinAds>().GetComponent(
                Core::Ads::AdType::Interstitial);
    }
    _levelId = args.Get<int>(0);
    if (levelLabel) {
        levelLabel->SetText(CompositeFormatOf(levelTextTemplate, _levelId));
    }
    _sceneName.clear();
    if (args.size() > 1) {
        try {
            _sceneName = args.Get<std::string>(1);
        } catch (const InvalidCastException&) {
            // Anything but a text counts as nothing.
        }
    }
    if (retryButton && !_retryToken) {
        _retryToken = retryButton->onClick.Add([this] { OnRetry(); });
    }
}

void LevelFailWindow::OnDestroy() {
    if (retryButton && _retryToken) {
        retryButton->onClick.Remove(_retryToken);
    }
}

void LevelFailWindow::OnRetry() {
    // Disabled before anything else, so a second press cannot load the scene twice.
    if (retryButton) {
        retryButton->SetInteractable(false);
    }
    if (_sceneName.empty()) {
        return; // opened without a scene: the retry stays disabled
    }
    Engine::Current().scenes().LoadScene(_sceneName);
    Close();
    // Members are still read after Close, so Close must not free the window at once. Levels 3, 6
    // and 9 qualify, 4 does not.
    if (Core::Ads::AppLovinAdComponent* interstitial = _interstitialAdComponent.Get();
        interstitial != nullptr && interstitial->IsReady() && _levelId % 3 == 0) {
        interstitial->ShowAd(Placement);
    }
}

} // namespace UI::Windows
