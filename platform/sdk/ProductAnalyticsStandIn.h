#pragma once

#include "platform/sdk/AnalyticsJournal.h"
#include "platform/sdk/IProductAnalyticsSdk.h"

namespace Platform::Sdk {

// Desktop stand-in of the product-analytics SDK: journals every call to
// "analytics/product_analytics.jsonl", properties with their types kept. The API key is journalled
// redacted. Events logged before Init are journalled as dropped.
class ProductAnalyticsStandIn final : public IProductAnalyticsSdk {
public:
    static constexpr const char* Service = "product_analytics";

    void SetTrackSessionEvents(bool track) override;
    void Init(const std::string& apiKey) override;
    bool IsInitialized() const override { return _initialized; }
    void LogEvent(const std::string& eventName, const EventParameters& properties) override;

private:
    AnalyticsJournal _journal{Service};
    bool _initialized = false;
};

} // namespace Platform::Sdk
