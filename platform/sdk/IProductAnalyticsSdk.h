#pragma once

#include "platform/sdk/EventParameters.h"

#include <string>

namespace Platform::Sdk {

// The product-analytics SDK (one shared instance): session tracking switch, initialisation with the
// project's API key, and events with typed properties. Main thread only.
class IProductAnalyticsSdk {
public:
    virtual ~IProductAnalyticsSdk() = default;
    virtual void SetTrackSessionEvents(bool track) = 0;
    virtual void Init(const std::string& apiKey) = 0;
    virtual bool IsInitialized() const = 0;
    virtual void LogEvent(const std::string& eventName, const EventParameters& properties) = 0;
};

} // namespace Platform::Sdk
