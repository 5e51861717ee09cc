#pragma once

#include "services/analytics/IAnalyticContainer.h"

#include <functional>
#include <string>

namespace Core::Analytics::AnalyticContainers {

// Adapter of the install-attribution service. Its SDK takes texts only, so every parameter value is
// sent as its text form. Events that arrive before Initialize are dropped with a log line.
class AppsFlyerAnalyticSystem : public IAnalyticContainer {
public:
    static constexpr const char* ContentId = "af_content_id";
    static constexpr const char* ContentType = "af_content_type";
    static constexpr const char* Revenue = "af_revenue";
    static constexpr const char* Currency = "af_currency";
    // What the SDK is given as its application-id argument.
    static constexpr const char* AppIdArgument = "AppsFlyerTrackerCallbacks";
    static constexpr const char* PurchaseEvent = "af_purchase";

    // `appsFlyerDevKey`: the account's developer key (22 letters and digits); `appStoreId`: the
    // store application id (10 digits), kept but not passed to the SDK.
    AppsFlyerAnalyticSystem(std::string appsFlyerDevKey, std::string appStoreId);

    void Initialize() override;
    AnalyticsType GetContainerType() override { return _containerType; }
    bool IsInitialized() override { return _initialized; }
    void SendCustomEvent(const std::string& eventName, const EventParams& events) override;
    void SendPurchaseEvent(const std::string& transactionId, float price, const std::string& name,
                           const std::string& currency) override;
    void EndSessionEvent() override {}

    // How a price is written before its decimal commas become points: by default in the device's
    // number format. Replaceable to stand in for a device of another locale.
    std::function<std::string(float)> priceText = DevicePriceText;
    static std::string DevicePriceText(float price);

    const std::string& appStoreId() const { return _appStoreId; }

private:
    std::string _appsFlyerDevKey;
    std::string _appStoreId;
    AnalyticsType _containerType = AnalyticsType::AppsFlyer;
    bool _initialized = false;
};

} // namespace Core::Analytics::AnalyticContainers
