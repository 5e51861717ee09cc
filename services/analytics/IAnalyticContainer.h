#pragma once

#include "platform/sdk/EventParameters.h"
#include "services/analytics/AnalyticsType.h"

#include <string>

namespace Core::Analytics {

// An event's parameters: a dictionary from text to loosely typed value, in insertion order.
using EventParams = Platform::Sdk::EventParameters;

// One analytics back end behind the analytics manager: it hands events to its service's SDK.
class IAnalyticContainer {
public:
    virtual ~IAnalyticContainer() = default;
    // Starts the back end; the manager calls it when the adapter is added.
    virtual void Initialize() = 0;
    virtual AnalyticsType GetContainerType() = 0;
    virtual bool IsInitialized() = 0;
    virtual void SendCustomEvent(const std::string& eventName, const EventParams& events) = 0;
    virtual void SendPurchaseEvent(const std::string& transactionId, float price, const std::string& name,
                                   const std::string& currency) = 0;
    virtual void EndSessionEvent() = 0;
};

} // namespace Core::Analytics
