/*
 * Reads the ad and analytics account values from the build settings, one key per call. Each
 * request carries the characters allowed, the shortest and longest length, and a wording of that
 * rule. The functions are static and keep nothing between calls, so they can be called in any
 * order.
 */
#include "services/ads/ServiceAccounts.h"

#include "platform/sdk/AccountSettings.h"

namespace Core::Ads {

using Platform::Sdk::AccountSettings;
using Platform::Sdk::AccountValueForm;
using Characters = AccountValueForm::Characters;

std::string ServiceAccounts::SdkKey() {
    return AccountSettings::Get("applovin_sdk_key",
                                {Characters::KeyCharacters, 1, 128, "1 to 128 letters, digits, '-' or '_'"});
}

std::string ServiceAccounts::AdUnitId(AdType type, bool android) {
    // A type that is neither Banner nor Interstitial takes "rewarded". With the platform suffix,
    // Interstitial and android false give "interstitial_ios_ad_unit".
    std::string key = type == AdType::Banner         ? "banner"
                      : type == AdType::Interstitial ? "interstitial"
                                                     : "rewarded";
    key += android ? "_android_ad_unit" : "_ios_ad_unit";
    return AccountSettings::Get(key,
                                {Characters::KeyCharacters, 1, 64, "1 to 64 letters, digits, '-' or '_'"});
}

std::string ServiceAccounts::AppsFlyerDevKey() {
    return AccountSettings::Get("appsflyer_dev_key",
                                {Characters::LettersAndDigits, 22, 22, "22 letters and digits"});
}

std::string ServiceAccounts::AppsFlyerStoreId() {
    return AccountSettings::Get("appsflyer_store_id", {Characters::Digits, 10, 10, "10 decimal digits"});
}

std::string ServiceAccounts::AmplitudeApiKey() {
    return AccountSettings::Get("amplitude_api_key",
                                {Characters::LowerHex, 32, 32, "32 lower-case hexadecimal digits"});
}

} // namespace Core::Ads
