/*
 * Connects the shared full-screen logic to the SDK's interstitial calls.
 */
#include "services/ads/AppLovinInterstitialAds.h"

namespace Core::Ads {

void AppLovinInterstitialAds::Initialize() {
    AttachSdk();
    // Subscribed before the first load, so its outcome reaches the retry logic.
    SubscribeShared(Sdk().interstitialReports);
    LoadOnSdk();
}

void AppLovinInterstitialAds::LoadOnSdk() {
    Sdk().LoadInterstitial(GetKey());
}

bool AppLovinInterstitialAds::IsLoadedOnSdk() {
    return Sdk().IsInterstitialReady(GetKey());
}

void AppLovinInterstitialAds::ShowOnSdk() {
    Sdk().ShowInterstitial(GetKey());
}

} // namespace Core::Ads
