#pragma once

#include "platform/sdk/EventParameters.h"

#include <string>

namespace Platform::Sdk {

// The install-attribution SDK: set up with the account's developer key, started, then sent named
// events whose values are all texts. Main thread only.
class IAttributionSdk {
public:
    virtual ~IAttributionSdk() = default;
    virtual void InitSdk(const std::string& devKey, const std::string& appId) = 0;
    virtual void StartSdk() = 0;
    virtual bool IsStarted() const = 0;
    virtual void SendEvent(const std::string& eventName, const TextParameters& eventValues) = 0;
};

} // namespace Platform::Sdk
