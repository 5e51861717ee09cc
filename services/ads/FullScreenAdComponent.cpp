/*
 * Keeps the next full-screen ad loading ahead of its use. A closed ad or a failed display requests
 * another at once, a failed load requests one after a growing delay, and a successful load resets
 * that delay. The subclass supplies the SDK calls.
 */
#include "services/ads/FullScreenAdComponent.h"

#include "platform/engine/Awaiters.h"
#include "services/ads/AdRetry.h"

namespace Core::Ads {

using Analytics::AnalyticsType;
using Platform::Sdk::AdError;
using Platform::Sdk::AdInfo;

FullScreenAdComponent::FullScreenAdComponent(AdType adType, std::string eventKind)
    : _eventKind(std::move(eventKind)) {
    type = adType;
}

void FullScreenAdComponent::Report(const char* stage, const std::string& placement) {
    _analyticsManager->SendCustomEvent(_eventKind + "_" + stage,
                                       Analytics::EventParams{{"placement", placement}},
                                       {AnalyticsType::AppsFlyer, AnalyticsType::Amplitude});
}

void FullScreenAdComponent::ShowAd(const std::string& placement) {
    if (!IsReady()) {
        return;
    }
    if (!placement.empty()) {
        // Remembered because the SDK's display report carries no placement.
        _placement = placement;
        Report("started", placement);
    }
    // Called after the report, so "started" precedes "complete" even if the SDK reports the
    // display during this call.
    ShowOnSdk();
}

Platform::Routine FullScreenAdComponent::LoadAfter(double seconds) {
    co_await Platform::WaitForSeconds(seconds);
    LoadOnSdk();
}

void FullScreenAdComponent::OnLoaded(const std::string&, const AdInfo&) {
    _retryAttempt = 0;
}

void FullScreenAdComponent::OnLoadFailed(const std::string&, const AdError&) {
    // Raised before the delay is computed, so the first failure waits 2 seconds and the third in a
    // row 8.
    ++_retryAttempt;
    StartCoroutine(LoadAfter(AdRetry::DelaySeconds(_retryAttempt)));
}

void FullScreenAdComponent::OnDisplayed(const std::string&, const AdInfo&) {
    if (!_placement.empty()) {
        Report("complete", _placement);
    }
}

void FullScreenAdComponent::OnClicked(const std::string&, const AdInfo&) {}

void FullScreenAdComponent::OnHidden(const std::string&, const AdInfo&) {
    // Requested before the event, so subscribers run with the next load already asked for.
    LoadOnSdk();
    AdHiddenEvent.Invoke();
}

void FullScreenAdComponent::OnDisplayFailed(const std::string&, const AdError&, const AdInfo&) {
    LoadOnSdk();
}

} // namespace Core::Ads
