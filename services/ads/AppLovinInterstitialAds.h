#pragma once

#include "services/ads/FullScreenAdComponent.h"

namespace Core::Ads {

// Interstitials: the shared full-screen behaviour, reported as "interstitial_started" and
// "interstitial_complete".
class AppLovinInterstitialAds : public FullScreenAdComponent {
public:
    AppLovinInterstitialAds() : FullScreenAdComponent(AdType::Interstitial, "interstitial") {}

    void Initialize() override;

protected:
    void LoadOnSdk() override;
    bool IsLoadedOnSdk() override;
    void ShowOnSdk() override;
};

} // namespace Core::Ads
