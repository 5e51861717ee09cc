/*
 * Passes events and purchases to the attribution SDK as lists of text pairs. Initialize gives the
 * SDK its key and starts it, after which custom events are let through. Purchases take a further
 * step: the price is written as text by a replaceable function and then brought to a decimal
 * point.
 */
#include "services/analytics/containers/AppsFlyerAnalyticSystem.h"

#include "platform/engine/Log.h"
#include "platform/sdk/SdkRegistry.h"

#include <algorithm>
#include <fmt/format.h>
#include <locale>

namespace Core::Analytics::AnalyticContainers {

using Platform::Log;
using Platform::Sdk::SdkRegistry;

AppsFlyerAnalyticSystem::AppsFlyerAnalyticSystem(std::string appsFlyerDevKey, std::string appStoreId)
    : _appsFlyerDevKey(std::move(appsFlyerDevKey)), _appStoreId(std::move(appStoreId)) {}

void AppsFlyerAnalyticSystem::Initialize() {
    _containerType = AnalyticsType::AppsFlyer;
    auto sdk = SdkRegistry::Attribution();
    // The key has to be handed over before StartSdk; the flag is set last, so custom events are
    // held off until both calls have returned.
    sdk->InitSdk(_appsFlyerDevKey, AppIdArgument);
    sdk->StartSdk();
    _initialized = true;
}

void AppsFlyerAnalyticSystem::SendCustomEvent(const std::string& eventName, const EventParams& events) {
    if (!_initialized) {
        Log::Info("[AppsFlyerAnalyticSystem] not Initialized !!! return! ;");
        return;
    }
    Log::Info("[AppsFlyerAnalyticSystem] CustomEvent eventName : " + eventName + " ;");
    Platform::Sdk::TextParameters values;
    for (const auto& [key, value] : events) {
        // Pairs are appended in the order of the event's own parameters.
        values.emplace_back(key, EventParams::ToText(value));
    }
    SdkRegistry::Attribution()->SendEvent(eventName, values);
}

void AppsFlyerAnalyticSystem::SendPurchaseEvent(const std::string& transactionId, float price,
                                                const std::string& name, const std::string& currency) {
    std::string revenue = priceText(price);
    // With a decimal comma, 4.99 arrives as "4,99" and leaves as "4.99". A replacement for
    // priceText must not group thousands: "1,234.5" would become "1.234.5".
    std::replace(revenue.begin(), revenue.end(), ',', '.');
    Platform::Sdk::TextParameters values = {
        {ContentId, transactionId}, {ContentType, name}, {Revenue, revenue}, {Currency, currency}};
    SdkRegistry::Attribution()->SendEvent(PurchaseEvent, values);
}

std::string AppsFlyerAnalyticSystem::DevicePriceText(float price) {
    // This format ignores the locale and writes a point, which is swapped for the device's
    // separator below.
    std::string text = fmt::format("{}", price);
    char separator = '.';
    // std::locale("") throws when the environment names a locale the system lacks; the point set
    // above then stays.
    try {
        separator = std::use_facet<std::numpunct<char>>(std::locale("")).decimal_point();
    } catch (const std::exception&) {
        // No usable locale in the environment: the C locale's point.
    }
    std::replace(text.begin(), text.end(), '.', separator);
    return text;
}

} // namespace Core::Analytics::AnalyticContainers
