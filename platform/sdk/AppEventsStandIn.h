#pragma once

#include "platform/sdk/AnalyticsJournal.h"
#include "platform/sdk/IAppEventsSdk.h"

#include <memory>

namespace Platform::Sdk {

// Desktop stand-in of the social network's app-event SDK: journals every call to
// "analytics/app_events.jsonl". Init completes asynchronously, in the engine's next resume phase (at
// once when no engine runs); events and purchases logged before then are journalled as dropped.
class AppEventsStandIn final : public IAppEventsSdk {
public:
    static constexpr const char* Service = "app_events";

    bool IsInitialized() const override { return _initialized; }
    void Init(std::function<void()> onInitComplete) override;
    void ActivateApp() override;
    void LogAppEvent(const std::string& eventName, std::optional<float> valueToSum,
                     const EventParameters& parameters) override;
    void LogPurchase(float amount, const std::string& currency, const EventParameters& parameters) override;

private:
    void Complete(const std::function<void()>& onInitComplete);

    AnalyticsJournal _journal{Service};
    bool _initialized = false;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

} // namespace Platform::Sdk
