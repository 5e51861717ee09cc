/*
 * Tries to show the banner at start and, when that fails, at each later scene load until one try
 * succeeds. Success ends the listening, so the banner is started once; destruction removes a
 * remaining handler and sends the closing event only if the banner was shown.
 */
#include "services/ads/BannerController.h"

#include "core/registry/ManagersHolder.h"
#include "platform/engine/Engine.h"
#include "services/ads/AppLovinAds.h"

#include <algorithm>

namespace Core::Ads {

using Analytics::AnalyticsType;

void BannerController::Start() {
    _bannerComponent = ManagersSystem::ManagersHolder::GetManager<AppLovinAds>().GetComponent(AdType::Banner);
    // Without a banner component nothing is subscribed and the controller stays idle.
    if (!_bannerComponent) {
        return;
    }
    auto& scenes = Platform::Engine::Current().scenes();
    if (TryShowBanner(scenes.GetActiveScene().name)) {
        return;
    }
    _sceneLoaded = scenes.sceneLoaded.Add([this](Platform::Scene scene) { OnSceneLoaded(scene); });
}

void BannerController::OnSceneLoaded(const Platform::Scene& scene) {
    if (TryShowBanner(scene.name)) {
        StopListening();
    }
}

bool BannerController::TryShowBanner(const std::string& sceneName) {
    // A listed scene and an unready banner look the same to the caller: both leave it waiting for
    // the next scene load.
    if (std::find(scenesBlackList.begin(), scenesBlackList.end(), sceneName) != scenesBlackList.end() ||
        !_bannerComponent->IsReady()) {
        return false;
    }
    _initialized = true;
    _analyticsManager->SendCustomEvent("banner_started", nullptr,
                                       {AnalyticsType::AppsFlyer, AnalyticsType::Amplitude});
    _bannerComponent->ShowAd("");
    return true;
}

void BannerController::StopListening() {
    // The engine may already be gone at shutdown. Clearing the token below makes a second call,
    // from OnDestroy after a successful show, do nothing.
    if (_sceneLoaded && Platform::Engine::HasCurrent()) {
        Platform::Engine::Current().scenes().sceneLoaded.Remove(_sceneLoaded);
    }
    _sceneLoaded = {};
}

void BannerController::OnDestroy() {
    // The scene manager outlives this controller: a handler left behind would call a dead object.
    StopListening();
    if (_initialized) {
        _analyticsManager->SendCustomEvent("banner_completed", nullptr,
                                           {AnalyticsType::AppsFlyer, AnalyticsType::Amplitude});
    }
}

} // namespace Core::Ads
