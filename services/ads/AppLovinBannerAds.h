#pragma once

#include "services/ads/AppLovinAdComponent.h"

namespace Core::Ads {

// The banner: created at the bottom centre on a black background when initialised, and ready from
// then on, whether or not an ad has filled it. Once shown it stays.
class AppLovinBannerAds : public AppLovinAdComponent {
public:
    AppLovinBannerAds() { type = AdType::Banner; }

    void Initialize() override;
    bool IsReady() override { return _ready; }
    // The placement is ignored.
    void ShowAd(const std::string& placement) override;

private:
    bool _ready = false;
};

} // namespace Core::Ads
