#pragma once

#include "core/registry/ManagerReference.h"
#include "platform/engine/Routine.h"
#include "services/ads/AppLovinAdComponent.h"
#include "services/analytics/AnalyticsManager.h"

#include <string>

namespace Core::Ads {

// What interstitials and rewarded videos share: one ad loaded at initialisation and after every hidden
// or failed display; a failed load retried after AdRetry's back-off, without limit, a successful load
// resetting it; showing with a placement reports "<kind>_started", and the SDK's displayed report
// "<kind>_complete" with the last non-empty placement.
class FullScreenAdComponent : public AppLovinAdComponent {
public:
    bool IsReady() override { return IsLoadedOnSdk(); }
    void ShowAd(const std::string& placement) override;

    int retryAttempt() const { return _retryAttempt; }
    const std::string& placement() const { return _placement; }

protected:
    FullScreenAdComponent(AdType adType, std::string eventKind);

    // The kind's own calls into the SDK.
    virtual void LoadOnSdk() = 0;
    virtual bool IsLoadedOnSdk() = 0;
    virtual void ShowOnSdk() = 0;

    // Subscribes the shared handlers to the reports every full-screen kind has.
    template <class Reports>
    void SubscribeShared(Reports& reports) {
        Subscribe(reports.loaded, this, &FullScreenAdComponent::OnLoaded);
        Subscribe(reports.loadFailed, this, &FullScreenAdComponent::OnLoadFailed);
        Subscribe(reports.displayed, this, &FullScreenAdComponent::OnDisplayed);
        Subscribe(reports.clicked, this, &FullScreenAdComponent::OnClicked);
        Subscribe(reports.hidden, this, &FullScreenAdComponent::OnHidden);
        Subscribe(reports.displayFailed, this, &FullScreenAdComponent::OnDisplayFailed);
    }

    virtual void OnLoaded(const std::string& adUnitId, const Platform::Sdk::AdInfo& adInfo);
    virtual void OnLoadFailed(const std::string& adUnitId, const Platform::Sdk::AdError& error);
    virtual void OnDisplayed(const std::string& adUnitId, const Platform::Sdk::AdInfo& adInfo);
    virtual void OnClicked(const std::string& adUnitId, const Platform::Sdk::AdInfo& adInfo);
    virtual void OnHidden(const std::string& adUnitId, const Platform::Sdk::AdInfo& adInfo);
    virtual void OnDisplayFailed(const std::string& adUnitId, const Platform::Sdk::AdError& error,
                                 const Platform::Sdk::AdInfo& adInfo);

private:
    Platform::Routine LoadAfter(double seconds);
    void Report(const char* stage, const std::string& placement);

    std::string _eventKind;
    int _retryAttempt = 0;
    std::string _placement;
    ManagersSystem::ManagerReference<Analytics::AnalyticsManager> _analyticsManager;
};

} // namespace Core::Ads
