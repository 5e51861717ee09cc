#pragma once

#include "services/analytics/IAnalyticContainer.h"

#include <string>

namespace Core::Analytics::AnalyticContainers {

// Adapter of the product-analytics service. The SDK's shared instance is set up by the constructor
// (automatic session tracking on, then the API key); events keep their typed parameters.
class AmplitudeAnalyticContainer : public IAnalyticContainer {
public:
    // `apiKey`: the project's API key (32 hexadecimal digits).
    explicit AmplitudeAnalyticContainer(const std::string& apiKey);

    void Initialize() override { _initialized = true; }
    AnalyticsType GetContainerType() override { return AnalyticsType::Amplitude; }
    bool IsInitialized() override { return _initialized; }
    // Sent whether or not Initialize has run: the SDK was set up by the constructor.
    void SendCustomEvent(const std::string& eventName, const EventParams& events) override;
    void SendPurchaseEvent(const std::string&, float, const std::string&, const std::string&) override {}
    void EndSessionEvent() override {}

private:
    bool _initialized = false;
};

} // namespace Core::Analytics::AnalyticContainers
