/*
 * Shows one skin and hands it over by one of two routes, picked by a flag in the opening
 * arguments. Open reads the arguments, sets the picture, reveals one of two views and subscribes
 * that view's buttons. The free route runs the caller's callback and closes; the video route waits
 * for the ad's shown event, then runs the callback, closes, and purchases and selects the skin.
 * The tokens kept from the subscriptions let OnDestroy detach the handlers, which capture this.
 */
#include "ui/windows/PlaneUnlockedWindow.h"

#include "core/config/ConfigManager.h"
#include "core/registry/ManagersHolder.h"
#include "gameplay/shop/ShopSkins.h"
#include "platform/engine/GameObject.h"
#include "services/ads/AppLovinAds.h"

namespace UI::Windows {
using namespace Platform;
using Gameplay::Shop::Config::ShopSkins;
using Gameplay::Skins::SkinType;

void PlaneUnlockedWindow::Show(CanvasGroup* group, bool shown) {
    if (group != nullptr) {
        group->gameObject().SetActive(shown);
    }
}

void PlaneUnlockedWindow::Open(Core::UI::Windows::IWindowsManager& windowsManager,
                               const Core::UI::Windows::WindowArgs& args) {
    UIWindow::Open(windowsManager, args);
    auto skins = Core::ManagersSystem::ManagersHolder::GetManager<Core::Configs::ConfigManager>()
                     .TryGetConfig<ShopSkins>("ShopSkins");
    _planeId = args.Get<int>(1);
    _spriteId = args.Get<int>(2);
    // Cleared before the read, so an argument of another type leaves no callback from an earlier
    // opening behind; both routes then skip the call.
    _callback = nullptr;
    try {
        _callback = args.Get<std::function<void()>>(3);
    } catch (const InvalidCastException&) {
        // Anything but a callback counts as nothing.
    }
    SkinType type = args.Get<SkinType>(0);
    // The flag is optional: with four arguments the window is free. The shop passes five, {Plane,
    // planeId, id, fold, true}, so index 4 is read and gives the free view as well.
    _free = args.size() > 4 ? args.Get<bool>(4) : true;

    if (skins) {
        const auto* avatar =
            ShopSkins::Find(type == SkinType::Bomb ? skins->bombs : skins->planes, _spriteId);
        if (avatar != nullptr && preview) {
            preview->SetSprite(skinsSpriteAtlas, avatar->sprite);
        }
    }
    Show(freeView.Get(), _free);
    Show(adsView.Get(), !_free);
    if (_free) {
        if (collectButton) {
            _collectToken = collectButton->onClick.Add([this] { OnCollect(); });
        }
    } else {
        if (adsCollectButton) {
            _videoToken = adsCollectButton->onClick.Add([this] { OnVideoAsked(); });
        }
        if (continueButton) {
            _continueToken = continueButton->onClick.Add([this] { Close(); });
        }
    }
}

void PlaneUnlockedWindow::OnDestroy() {
    if (collectButton && _collectToken) {
        collectButton->onClick.Remove(_collectToken);
    }
    if (adsCollectButton && _videoToken) {
        adsCollectButton->onClick.Remove(_videoToken);
    }
    if (continueButton && _continueToken) {
        continueButton->onClick.Remove(_continueToken);
    }
    if (_adComponent && _shownToken) {
        _adComponent->AdShownEvent.Remove(_shownToken);
    }
}

void PlaneUnlockedWindow::OnCollect() {
    if (_callback) {
        _callback();
    }
    if (collectButton) {
        collectButton->SetInteractable(false);
    }
    Close();
}

void PlaneUnlockedWindow::OnVideoAsked() {
    if (Core::ManagersSystem::ManagersHolder::Contains<Core::Ads::AppLovinAds>()) {
        _adComponent =
            Core::ManagersSystem::ManagersHolder::GetManager<Core::Ads::AppLovinAds>().GetComponent(
                Core::Ads::AdType::Rewarded);
    }
    Core::Ads::AppLovinAdComponent* ad = _adComponent.Get();
    // Returning before the view is hidden keeps the ads view on screen, so the player can ask
    // again or continue without the skin.
    if (ad == nullptr || !ad->IsReady()) {
        return;
    }
    Show(adsView.Get(), false);
    // A set token means the handler is already attached, so asking again does not add a second
    // one; OnAdShown resets the token. Subscribing comes before ShowAd so that the event finds the
    // handler in place.
    if (!_shownToken) {
        _shownToken = ad->AdShownEvent.Add([this] { OnAdShown(); });
    }
    ad->ShowAd("");
}

// The reward goes out when the video starts, after the window has begun to close; a bonus skin is
// recorded as a bomb skin whatever the type it was shown as.
void PlaneUnlockedWindow::OnAdShown() {
    if (_adComponent && _shownToken) {
        _adComponent->AdShownEvent.Remove(_shownToken);
        _shownToken = {};
    }
    if (_callback) {
        _callback();
    }
    Close();
    _skinsManager->Purchase(SkinType::Bomb, _spriteId);
    _skinsManager->Select(SkinType::Bomb, _spriteId);
}

} // namespace UI::Windows
