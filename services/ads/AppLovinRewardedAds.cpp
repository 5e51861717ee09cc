/*
 * Connects the shared full-screen logic to the SDK's rewarded calls and tells subscribers how a
 * show went. Both display handlers run the shared step before raising their event, so subscribers
 * act after the analytics report or the request for the next video.
 */
#include "services/ads/AppLovinRewardedAds.h"

namespace Core::Ads {

using Platform::Sdk::AdError;
using Platform::Sdk::AdInfo;
using Platform::Sdk::AdReward;

void AppLovinRewardedAds::Initialize() {
    AttachSdk();
    auto& reports = Sdk().rewardedReports;
    SubscribeShared(reports);
    Subscribe(reports.revenuePaid, this, &AppLovinRewardedAds::OnRevenuePaid);
    Subscribe(reports.rewardReceived, this, &AppLovinRewardedAds::OnReceivedReward);
    LoadOnSdk();
}

void AppLovinRewardedAds::LoadOnSdk() {
    Sdk().LoadRewardedAd(GetKey());
}

bool AppLovinRewardedAds::IsLoadedOnSdk() {
    return Sdk().IsRewardedAdReady(GetKey());
}

void AppLovinRewardedAds::ShowOnSdk() {
    Sdk().ShowRewardedAd(GetKey());
}

void AppLovinRewardedAds::OnDisplayed(const std::string& adUnitId, const AdInfo& adInfo) {
    FullScreenAdComponent::OnDisplayed(adUnitId, adInfo);
    AdShownEvent.Invoke();
}

void AppLovinRewardedAds::OnDisplayFailed(const std::string& adUnitId, const AdError& error,
                                          const AdInfo& adInfo) {
    FullScreenAdComponent::OnDisplayFailed(adUnitId, error, adInfo);
    AdFailedEvent.Invoke();
}

void AppLovinRewardedAds::OnRevenuePaid(const std::string&, const AdInfo&) {}

// The SDK's own reward report changes nothing here: subscribers already grant on AdShownEvent, and
// a grant here too would pay twice.
void AppLovinRewardedAds::OnReceivedReward(const std::string&, const AdReward&, const AdInfo&) {}

} // namespace Core::Ads
