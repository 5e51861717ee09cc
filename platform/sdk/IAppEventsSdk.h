#pragma once

#include "platform/sdk/EventParameters.h"

#include <functional>
#include <optional>
#include <string>

namespace Platform::Sdk {

// The social network's app-event SDK: initialised asynchronously (the completion handler runs on the
// main thread once it is ready), then told about app activations, app events and purchases.
// Main thread only.
class IAppEventsSdk {
public:
    virtual ~IAppEventsSdk() = default;
    virtual bool IsInitialized() const = 0;
    virtual void Init(std::function<void()> onInitComplete) = 0;
    virtual void ActivateApp() = 0;
    virtual void LogAppEvent(const std::string& eventName, std::optional<float> valueToSum,
                             const EventParameters& parameters) = 0;
    virtual void LogPurchase(float amount, const std::string& currency,
                             const EventParameters& parameters) = 0;
};

} // namespace Platform::Sdk
