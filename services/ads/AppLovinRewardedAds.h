#pragma once

#include "core/registry/ManagerReference.h"
#include "platform/engine/Routine.h"
#include "services/ads/AppLovinAdComponent.h"
#include "services/analytics/AnalyticsManager.h"

namespace Core::Ads {

// Rewarded videos: loading and back-off as for interstitials, on their own retry count. When the SDK
// reports a video displayed, "rewarded_complete" goes out (with the last non-empty placement) and
// then AdShownEvent: its subscribers grant the reward at that moment, when the video starts. A video
// that fails to display loads the next one, then raises AdFailedEvent.
class AppLovinRewardedAds : public AppLovinAdComponent {
public:
    AppLovinRewardedAds() { type = AdType::Rewarded; }

    void Initialize() override;
    bool IsReady() override;
    void ShowAd(const std::string& placement) override;

    int retryAttempt() const { return _retryAttempt; }
    const std::string& placement() const { return _placement; }

private:
    void LoadRewardedAd();
    Platform::Routine LoadAfter(double seconds);

    void OnRewardedAdLoaded(const std::string& adUnitId, const Platform::Sdk::AdInfo& adInfo);
    void OnRewardedAdLoadFailed(const std::string& adUnitId, const Platform::Sdk::AdError& error);
    void OnRewardedAdDisplayed(const std::string& adUnitId, const Platform::Sdk::AdInfo& adInfo);
    void OnRewardedAdClicked(const std::string& adUnitId, const Platform::Sdk::AdInfo& adInfo);
    void OnRewardedAdRevenuePaid(const std::string& adUnitId, const Platform::Sdk::AdInfo& adInfo);
    void OnRewardedAdHidden(const std::string& adUnitId, const Platform::Sdk::AdInfo& adInfo);
    void OnRewardedAdDisplayFailed(const std::string& adUnitId, const Platform::Sdk::AdError& error,
                                   const Platform::Sdk::AdInfo& adInfo);
    void OnRewardedAdReceivedReward(const std::string& adUnitId, const Platform::Sdk::AdReward& reward,
                                    const Platform::Sdk::AdInfo& adInfo);

    int _retryAttempt = 0;
    std::string _placement;
    ManagersSystem::ManagerReference<Analytics::AnalyticsManager> _analyticsManager;
};

} // namespace Core::Ads
