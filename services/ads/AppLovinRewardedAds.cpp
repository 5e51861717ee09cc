#include "services/ads/AppLovinRewardedAds.h"

#include "platform/engine/Awaiters.h"
#include "services/ads/AdRetry.h"

namespace Core::Ads {

using Analytics::AnalyticsType;
using Platform::Sdk::AdError;
using Platform::Sdk::AdInfo;
using Platform::Sdk::AdReward;

void AppLovinRewardedAds::Initialize() {
    AttachSdk();
    auto& reports = Sdk().rewardedReports;
    Subscribe(reports.loaded, this, &AppLovinRewardedAds::OnRewardedAdLoaded);
    Subscribe(reports.loadFailed, this, &AppLovinRewardedAds::OnRewardedAdLoadFailed);
    Subscribe(reports.displayed, this, &AppLovinRewardedAds::OnRewardedAdDisplayed);
    Subscribe(reports.clicked, this, &AppLovinRewardedAds::OnRewardedAdClicked);
    Subscribe(reports.revenuePaid, this, &AppLovinRewardedAds::OnRewardedAdRevenuePaid);
    Subscribe(reports.hidden, this, &AppLovinRewardedAds::OnRewardedAdHidden);
    Subscribe(reports.displayFailed, this, &AppLovinRewardedAds::OnRewardedAdDisplayFailed);
    Subscribe(reports.rewardReceived, this, &AppLovinRewardedAds::OnRewardedAdReceivedReward);
    LoadRewardedAd();
}

void AppLovinRewardedAds::LoadRewardedAd() {
    Sdk().LoadRewardedAd(GetKey());
}

Platform::Routine AppLovinRewardedAds::LoadAfter(double seconds) {
    co_await Platform::WaitForSeconds(seconds);
    LoadRewardedAd();
}

bool AppLovinRewardedAds::IsReady() {
    return Sdk().IsRewardedAdReady(GetKey());
}

void AppLovinRewardedAds::ShowAd(const std::string& placement) {
    if (!IsReady()) {
        return;
    }
    if (!placement.empty()) {
        _placement = placement;
        _analyticsManager->SendCustomEvent("rewarded_started",
                                           Analytics::EventParams{{"placement", placement}},
                                           {AnalyticsType::AppsFlyer, AnalyticsType::Amplitude});
    }
    Sdk().ShowRewardedAd(GetKey());
}

void AppLovinRewardedAds::OnRewardedAdLoaded(const std::string&, const AdInfo&) {
    _retryAttempt = 0;
}

void AppLovinRewardedAds::OnRewardedAdLoadFailed(const std::string&, const AdError&) {
    ++_retryAttempt;
    StartCoroutine(LoadAfter(AdRetry::DelaySeconds(_retryAttempt)));
}

void AppLovinRewardedAds::OnRewardedAdDisplayed(const std::string&, const AdInfo&) {
    if (!_placement.empty()) {
        _analyticsManager->SendCustomEvent("rewarded_complete",
                                           Analytics::EventParams{{"placement", _placement}},
                                           {AnalyticsType::AppsFlyer, AnalyticsType::Amplitude});
    }
    AdShownEvent.Invoke();
}

void AppLovinRewardedAds::OnRewardedAdClicked(const std::string&, const AdInfo&) {}

void AppLovinRewardedAds::OnRewardedAdRevenuePaid(const std::string&, const AdInfo&) {}

void AppLovinRewardedAds::OnRewardedAdHidden(const std::string&, const AdInfo&) {
    LoadRewardedAd();
}

void AppLovinRewardedAds::OnRewardedAdDisplayFailed(const std::string&, const AdError&, const AdInfo&) {
    LoadRewardedAd();
    AdFailedEvent.Invoke();
}

void AppLovinRewardedAds::OnRewardedAdReceivedReward(const std::string&, const AdReward&, const AdInfo&) {}

} // namespace Core::Ads
