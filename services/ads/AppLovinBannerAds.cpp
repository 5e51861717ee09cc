/*
 * Creates the banner on the SDK at initialisation and shows it on request; an earlier request is
 * only logged.
 */
#include "services/ads/AppLovinBannerAds.h"

#include "platform/engine/Log.h"

namespace Core::Ads {

void AppLovinBannerAds::Initialize() {
    // Attaching first keeps creation and later showing on the same SDK.
    AttachSdk();
    Sdk().CreateBanner(GetKey(), Platform::Sdk::BannerPosition::BottomCenter);
    Sdk().SetBannerBackgroundColor(GetKey(), Platform::Color::Black());
    _ready = true;
}

void AppLovinBannerAds::ShowAd(const std::string& /*placement*/) {
    if (_ready) {
        Platform::Log::Info("[ShowAd] READY");
        Sdk().ShowBanner(GetKey());
    } else {
        Platform::Log::Info("[ShowAd] NOT READY");
    }
}

} // namespace Core::Ads
