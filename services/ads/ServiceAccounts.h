#pragma once

#include "services/ads/AdType.h"

#include <string>

namespace Core::Ads {

// The account values of the ad-mediation and analytics services, as build settings: read through
// Platform::Sdk::AccountSettings from assets/Settings/services.json, each overridable by its
// TOLVANE_<KEY> environment variable (TOLVANE_APPLOVIN_SDK_KEY, TOLVANE_AMPLITUDE_API_KEY, ...), each
// checked against its form. This is the one place that names the keys.
class ServiceAccounts {
public:
    // The ad-mediation account's SDK key ("applovin_sdk_key").
    static std::string SdkKey();
    // The ad unit id of a kind for Android or for every other platform ("banner_android_ad_unit",
    // "rewarded_ios_ad_unit", ...).
    static std::string AdUnitId(AdType type, bool android);
    // Developer key of the attribution account: 22 letters and digits ("appsflyer_dev_key").
    static std::string AppsFlyerDevKey();
    // The app's store id for the attribution account: 10 decimal digits ("appsflyer_store_id").
    static std::string AppsFlyerStoreId();
    // The product-analytics project key: 32 lower-case hexadecimal digits ("amplitude_api_key").
    static std::string AmplitudeApiKey();
};

} // namespace Core::Ads
