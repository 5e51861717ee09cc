#include "platform/sdk/SdkRegistry.h"

#include "platform/sdk/AdMediationStandIn.h"
#include "platform/sdk/AppEventsStandIn.h"
#include "platform/sdk/AttributionStandIn.h"
#include "platform/sdk/LocalNotificationsStandIn.h"
#include "platform/sdk/ProductAnalyticsStandIn.h"

namespace Platform::Sdk {

namespace {

struct Installed {
    std::shared_ptr<IAdMediationSdk> adMediation;
    std::shared_ptr<IAttributionSdk> attribution;
    std::shared_ptr<IAppEventsSdk> appEvents;
    std::shared_ptr<IProductAnalyticsSdk> productAnalytics;
    std::shared_ptr<ILocalNotifications> localNotifications;
};

Installed& State() {
    static Installed installed;
    return installed;
}

template <class Standin, class Interface>
std::shared_ptr<Interface> OrStandIn(std::shared_ptr<Interface>& slot) {
    if (!slot) {
        slot = std::make_shared<Standin>();
    }
    return slot;
}

} // namespace

std::shared_ptr<IAdMediationSdk> SdkRegistry::AdMediation() {
    return OrStandIn<AdMediationStandIn>(State().adMediation);
}
std::shared_ptr<IAttributionSdk> SdkRegistry::Attribution() {
    return OrStandIn<AttributionStandIn>(State().attribution);
}
std::shared_ptr<IAppEventsSdk> SdkRegistry::AppEvents() {
    return OrStandIn<AppEventsStandIn>(State().appEvents);
}
std::shared_ptr<IProductAnalyticsSdk> SdkRegistry::ProductAnalytics() {
    return OrStandIn<ProductAnalyticsStandIn>(State().productAnalytics);
}
std::shared_ptr<ILocalNotifications> SdkRegistry::LocalNotifications() {
    return OrStandIn<LocalNotificationsStandIn>(State().localNotifications);
}

void SdkRegistry::SetAdMediation(std::shared_ptr<IAdMediationSdk> sdk) {
    State().adMediation = std::move(sdk);
}
void SdkRegistry::SetAttribution(std::shared_ptr<IAttributionSdk> sdk) {
    State().attribution = std::move(sdk);
}
void SdkRegistry::SetAppEvents(std::shared_ptr<IAppEventsSdk> sdk) {
    State().appEvents = std::move(sdk);
}
void SdkRegistry::SetProductAnalytics(std::shared_ptr<IProductAnalyticsSdk> sdk) {
    State().productAnalytics = std::move(sdk);
}
void SdkRegistry::SetLocalNotifications(std::shared_ptr<ILocalNotifications> sdk) {
    State().localNotifications = std::move(sdk);
}

void SdkRegistry::Reset() {
    State() = Installed{};
}

} // namespace Platform::Sdk
