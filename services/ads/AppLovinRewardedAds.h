#pragma once

#include "services/ads/FullScreenAdComponent.h"

namespace Core::Ads {

// Rewarded videos: the shared full-screen behaviour on their own retry count, reported as
// "rewarded_started" and "rewarded_complete". When the SDK reports a video displayed, AdShownEvent
// follows the report: its subscribers grant the reward at that moment, when the video starts. A video
// that fails to display loads the next one, then raises AdFailedEvent.
class AppLovinRewardedAds : public FullScreenAdComponent {
public:
    AppLovinRewardedAds() : FullScreenAdComponent(AdType::Rewarded, "rewarded") {}

    void Initialize() override;

protected:
    void LoadOnSdk() override;
    bool IsLoadedOnSdk() override;
    void ShowOnSdk() override;

    void OnDisplayed(const std::string& adUnitId, const Platform::Sdk::AdInfo& adInfo) override;
    void OnDisplayFailed(const std::string& adUnitId, const Platform::Sdk::AdError& error,
                         const Platform::Sdk::AdInfo& adInfo) override;

private:
    void OnRevenuePaid(const std::string& adUnitId, const Platform::Sdk::AdInfo& adInfo);
    void OnReceivedReward(const std::string& adUnitId, const Platform::Sdk::AdReward& reward,
                          const Platform::Sdk::AdInfo& adInfo);
};

} // namespace Core::Ads
