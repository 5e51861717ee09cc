#pragma once

#include "platform/sdk/IAdMediationSdk.h"
#include "platform/sdk/IAppEventsSdk.h"
#include "platform/sdk/IAttributionSdk.h"
#include "platform/sdk/ILocalNotifications.h"
#include "platform/sdk/IProductAnalyticsSdk.h"

#include <memory>

namespace Platform::Sdk {

// Where the game reaches the phone's outside SDKs. Each is the one installed with its Set function,
// or else, on first use, its desktop stand-in (the ad network with default settings). The game never
// knows which it has. The SDKs are shared: whoever subscribes to one's reports keeps the pointer and
// unsubscribes from that very object. Main thread only.
class SdkRegistry {
public:
    static std::shared_ptr<IAdMediationSdk> AdMediation();
    static std::shared_ptr<IAttributionSdk> Attribution();
    static std::shared_ptr<IAppEventsSdk> AppEvents();
    static std::shared_ptr<IProductAnalyticsSdk> ProductAnalytics();
    static std::shared_ptr<ILocalNotifications> LocalNotifications();

    static void SetAdMediation(std::shared_ptr<IAdMediationSdk> sdk);
    static void SetAttribution(std::shared_ptr<IAttributionSdk> sdk);
    static void SetAppEvents(std::shared_ptr<IAppEventsSdk> sdk);
    static void SetProductAnalytics(std::shared_ptr<IProductAnalyticsSdk> sdk);
    static void SetLocalNotifications(std::shared_ptr<ILocalNotifications> sdk);

    // Forgets every SDK; the next use makes fresh stand-ins. Tests start each case with it.
    static void Reset();
};

} // namespace Platform::Sdk
