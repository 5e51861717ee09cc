#pragma once

#include "platform/sdk/AnalyticsJournal.h"
#include "platform/sdk/IAttributionSdk.h"

namespace Platform::Sdk {

// Desktop stand-in of the attribution SDK: journals every call to "analytics/attribution.jsonl". The
// developer key is journalled redacted. Events sent before the SDK has been started are journalled as
// dropped, as the real service would not count them.
class AttributionStandIn final : public IAttributionSdk {
public:
    static constexpr const char* Service = "attribution";

    void InitSdk(const std::string& devKey, const std::string& appId) override;
    void StartSdk() override;
    bool IsStarted() const override { return _started; }
    void SendEvent(const std::string& eventName, const TextParameters& eventValues) override;

private:
    AnalyticsJournal _journal{Service};
    bool _initialized = false;
    bool _started = false;
};

} // namespace Platform::Sdk
