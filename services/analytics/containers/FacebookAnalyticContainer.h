#pragma once

#include "services/analytics/IAnalyticContainer.h"

namespace Core::Analytics::AnalyticContainers {

// Adapter of the social network's app-event service. Readiness is the SDK's own: events and purchases
// before its asynchronous initialisation has completed are not sent.
class FacebookAnalyticContainer : public IAnalyticContainer {
public:
    void Initialize() override;
    AnalyticsType GetContainerType() override { return AnalyticsType::Facebook; }
    bool IsInitialized() override;
    void SendCustomEvent(const std::string& eventName, const EventParams& events) override;
    void SendPurchaseEvent(const std::string& transactionId, float price, const std::string& name,
                           const std::string& currency) override;
    void EndSessionEvent() override {}
};

} // namespace Core::Analytics::AnalyticContainers
