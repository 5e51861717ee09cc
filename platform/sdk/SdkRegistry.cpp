/*
 * Hands out one shared object per SDK from a single set of slots. A getter fills an empty slot and
 * keeps the result, so later callers get the same object until a Set function or Reset changes the
 * slot. Install a real SDK before the first getter call, because callers already holding the
 * earlier object stay with it.
 */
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

Installed& Sdks() {
    // Built on the first call, so it is ready even for code that runs during static
    // initialisation.
    static Installed installed;
    return installed;
}

// Callers name only Standin; Interface is deduced from the slot, which is taken by reference so
// that the new object is stored.
template <class Standin, class Interface>
std::shared_ptr<Interface> OrStandIn(std::shared_ptr<Interface>& slot) {
    if (!slot) {
        slot = std::make_shared<Standin>();
    }
    return slot;
}

} // namespace

std::shared_ptr<IAdMediationSdk> SdkRegistry::AdMediation() {
    return OrStandIn<AdMediationStandIn>(Sdks().adMediation);
}
std::shared_ptr<IAttributionSdk> SdkRegistry::Attribution() {
    return OrStandIn<AttributionStandIn>(Sdks().attribution);
}
std::shared_ptr<IAppEventsSdk> SdkRegistry::AppEvents() {
    return OrStandIn<AppEventsStandIn>(Sdks().appEvents);
}
std::shared_ptr<IProductAnalyticsSdk> SdkRegistry::ProductAnalytics() {
    return OrStandIn<ProductAnalyticsStandIn>(Sdks().productAnalytics);
}
std::shared_ptr<ILocalNotifications> SdkRegistry::LocalNotifications() {
    return OrStandIn<LocalNotificationsStandIn>(Sdks().localNotifications);
}

void SdkRegistry::SetAdMediation(std::shared_ptr<IAdMediationSdk> sdk) {
    Sdks().adMediation = std::move(sdk);
}
void SdkRegistry::SetAttribution(std::shared_ptr<IAttributionSdk> sdk) {
    Sdks().attribution = std::move(sdk);
}
void SdkRegistry::SetAppEvents(std::shared_ptr<IAppEventsSdk> sdk) {
    Sdks().appEvents = std::move(sdk);
}
void SdkRegistry::SetProductAnalytics(std::shared_ptr<IProductAnalyticsSdk> sdk) {
    Sdks().productAnalytics = std::move(sdk);
}
void SdkRegistry::SetLocalNotifications(std::shared_ptr<ILocalNotifications> sdk) {
    Sdks().localNotifications = std::move(sdk);
}

void SdkRegistry::Reset() {
    // Drops only the registry's references; an object held elsewhere lives on.
    Sdks() = Installed{};
}

} // namespace Platform::Sdk
