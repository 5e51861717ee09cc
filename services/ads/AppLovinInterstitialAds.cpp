#include "services/ads/AppLovinInterstitialAds.h"

#include "platform/engine/Awaiters.h"
#include "services/ads/AdRetry.h"

namespace Core::Ads {

using Analytics::AnalyticsType;
using Platform::Sdk::AdError;
using Platform::Sdk::AdInfo;

void AppLovinInterstitialAds::Initialize() {
    AttachSdk();
    auto& reports = Sdk().interstitialReports;
    Subscribe(reports.loaded, this, &AppLovinInterstitialAds::OnInterstitialLoaded);
    Subscribe(reports.loadFailed, this, &AppLovinInterstitialAds::OnInterstitialLoadFailed);
    Subscribe(reports.displayed, this, &AppLovinInterstitialAds::OnInterstitialDisplayed);
    Subscribe(reports.clicked, this, &AppLovinInterstitialAds::OnInterstitialClicked);
    Subscribe(reports.hidden, this, &AppLovinInterstitialAds::OnInterstitialHidden);
    Subscribe(reports.displayFailed, this, &AppLovinInterstitialAds::OnInterstitialDisplayFailed);
    LoadInterstitial();
}

void AppLovinInterstitialAds::LoadInterstitial() {
    Sdk().LoadInterstitial(GetKey());
}

Platform::Routine AppLovinInterstitialAds::LoadAfter(double seconds) {
    co_await Platform::WaitForSeconds(seconds);
    LoadInterstitial();
}

bool AppLovinInterstitialAds::IsReady() {
    return Sdk().IsInterstitialReady(GetKey());
}

void AppLovinInterstitialAds::ShowAd(const std::string& placement) {
    if (!IsReady()) {
        return;
    }
    if (!placement.empty()) {
        _placement = placement;
        _analyticsManager->SendCustomEvent("interstitial_started",
                                           Analytics::EventParams{{"placement", placement}},
                                           {AnalyticsType::AppsFlyer, AnalyticsType::Amplitude});
    }
    Sdk().ShowInterstitial(GetKey());
}

void AppLovinInterstitialAds::OnInterstitialLoaded(const std::string&, const AdInfo&) {
    _retryAttempt = 0;
}

void AppLovinInterstitialAds::OnInterstitialLoadFailed(const std::string&, const AdError&) {
    ++_retryAttempt;
    StartCoroutine(LoadAfter(AdRetry::DelaySeconds(_retryAttempt)));
}

void AppLovinInterstitialAds::OnInterstitialDisplayed(const std::string&, const AdInfo&) {
    if (!_placement.empty()) {
        _analyticsManager->SendCustomEvent("interstitial_complete",
                                           Analytics::EventParams{{"placement", _placement}},
                                           {AnalyticsType::AppsFlyer, AnalyticsType::Amplitude});
    }
}

void AppLovinInterstitialAds::OnInterstitialClicked(const std::string&, const AdInfo&) {}

void AppLovinInterstitialAds::OnInterstitialHidden(const std::string&, const AdInfo&) {
    LoadInterstitial();
}

void AppLovinInterstitialAds::OnInterstitialDisplayFailed(const std::string&, const AdError&, const AdInfo&) {
    LoadInterstitial();
}

} // namespace Core::Ads
