#pragma once

#include "core/registry/ManagerReference.h"
#include "platform/engine/Routine.h"
#include "services/ads/AppLovinAdComponent.h"
#include "services/analytics/AnalyticsManager.h"

namespace Core::Ads {

// Interstitials: loads one at initialisation and after every hidden or failed display; a failed load
// is retried after the back-off of AdRetry, without limit, and a successful load resets it. Showing
// with a placement reports "interstitial_started", and the SDK's displayed report then
// "interstitial_complete" with the last non-empty placement.
class AppLovinInterstitialAds : public AppLovinAdComponent {
public:
    AppLovinInterstitialAds() { type = AdType::Interstitial; }

    void Initialize() override;
    bool IsReady() override;
    void ShowAd(const std::string& placement) override;

    int retryAttempt() const { return _retryAttempt; }
    const std::string& placement() const { return _placement; }

private:
    void LoadInterstitial();
    Platform::Routine LoadAfter(double seconds);

    void OnInterstitialLoaded(const std::string& adUnitId, const Platform::Sdk::AdInfo& adInfo);
    void OnInterstitialLoadFailed(const std::string& adUnitId, const Platform::Sdk::AdError& error);
    void OnInterstitialDisplayed(const std::string& adUnitId, const Platform::Sdk::AdInfo& adInfo);
    void OnInterstitialClicked(const std::string& adUnitId, const Platform::Sdk::AdInfo& adInfo);
    void OnInterstitialHidden(const std::string& adUnitId, const Platform::Sdk::AdInfo& adInfo);
    void OnInterstitialDisplayFailed(const std::string& adUnitId, const Platform::Sdk::AdError& error,
                                     const Platform::Sdk::AdInfo& adInfo);

    int _retryAttempt = 0;
    std::string _placement;
    ManagersSystem::ManagerReference<Analytics::AnalyticsManager> _analyticsManager;
};

} // namespace Core::Ads
