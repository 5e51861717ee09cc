#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/sdk/IAdMediationSdk.h"
#include "services/ads/AdType.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Core::Ads {

// One kind of ad (banner, interstitial or rewarded video): its loading, readiness, showing and retry
// policy. The ad manager initialises it once the SDK is ready; until then it reports not ready.
// Callers check IsReady() (or rely on ShowAd doing nothing when not ready), and subscribe to
// AdShownEvent around a ShowAd call. `placement` names the screen asking for the ad, for analytics
// only; it is not passed to the SDK.
class AppLovinAdComponent : public Platform::Component {
public:
    // Designer fields.
    AdType type = AdType::Banner;
    std::string androidKey; // ad unit id on Android
    std::string iosKey;     // ad unit id on every other platform

    // Raised by the rewarded component when its video is displayed, or fails to display.
    Platform::Event<> AdShownEvent;
    Platform::Event<> AdFailedEvent;
    // Raised by the full-screen components when their ad has been closed.
    Platform::Event<> AdHiddenEvent;

    virtual void Initialize() = 0;
    virtual bool IsReady() = 0;
    virtual void ShowAd(const std::string& placement) = 0;

    std::string GetKey() const;
    AdType GetAdType() const { return type; }

    void OnDestroy() override;

protected:
    AppLovinAdComponent() { SetReceivesUpdates(false); }

    // The SDK this component talks to: the one it subscribed to at Initialize, else the installed one.
    Platform::Sdk::IAdMediationSdk& Sdk();
    // Subscribes a handler to one of the SDK's reports and remembers it, so that the component
    // unsubscribes when it is destroyed (the SDK outlives it).
    template <class Self, class... Args>
    void Subscribe(Platform::Event<Args...>& report, Self* self, void (Self::*handler)(Args...)) {
        report.Add(self, handler);
        _subscriptions.push_back([&report, self, handler] { report.Remove(self, handler); });
    }
    void AttachSdk();

private:
    std::shared_ptr<Platform::Sdk::IAdMediationSdk> _sdk;
    std::vector<std::function<void()>> _subscriptions;
};

} // namespace Core::Ads
