/*
 * Starts the ad SDK on waking and does the rest of the start-up when the SDK reports that it is
 * initialised. That callback initialises the ad components, then builds and registers the
 * analytics, then sends the session events, which need the registered analytics manager. The
 * first-session flag and the session counter are kept in the preferences, so they carry over from
 * one run to the next.
 */
#include "services/ads/AppLovinAds.h"

#include "core/registry/ManagersHolder.h"
#include "platform/device/Device.h"
#include "platform/sdk/SdkRegistry.h"
#include "platform/storage/Preferences.h"
#include "services/ads/ServiceAccounts.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/analytics/containers/AmplitudeAnalyticContainer.h"
#include "services/analytics/containers/AppsFlyerAnalyticSystem.h"
#include "services/analytics/containers/FacebookAnalyticContainer.h"

namespace Core::Ads {

using Analytics::AnalyticsManager;
using Analytics::AnalyticsType;
using ManagersSystem::ManagersHolder;
using Platform::Preferences;

std::string AppLovinAds::AmplitudeApiKey() {
    return ServiceAccounts::AmplitudeApiKey();
}

std::string AppLovinAds::AppsFlyerDevKey() {
    return ServiceAccounts::AppsFlyerDevKey();
}

std::string AppLovinAds::AppsFlyerStoreId() {
    return ServiceAccounts::AppsFlyerStoreId();
}

void AppLovinAds::Awake() {
    ManagersHolder::AddManager(*this);
    _sdk = Platform::Sdk::SdkRegistry::AdMediation();
    // Subscribed before InitializeSdk, so a report raised during that call is not missed.
    _sdk->initializedEvent.Add(this, &AppLovinAds::OnSdkInitialized);
    _sdk->SetSdkKey(sdkKey);
    _sdk->InitializeSdk();
}

void AppLovinAds::OnDestroy() {
    // The pointer is still null if the component never woke; there is nothing to unsubscribe then.
    if (_sdk) {
        _sdk->initializedEvent.Remove(this, &AppLovinAds::OnSdkInitialized);
    }
}

bool AppLovinAds::IsAdReady(AdType type) {
    AppLovinAdComponent* component = GetComponent(type);
    return component != nullptr && component->IsReady();
}

AppLovinAdComponent* AppLovinAds::GetComponent(AdType type) {
    for (const auto& component : adComponents) {
        // References that no longer lead to a live component are skipped, so a later one of the
        // same kind can take over.
        if (AppLovinAdComponent* live = component.Get(); live != nullptr && live->type == type) {
            return live;
        }
    }
    return nullptr;
}

void AppLovinAds::OnSdkInitialized(const Platform::Sdk::SdkConfiguration& /*configuration*/) {
    for (const auto& component : adComponents) {
        component->Initialize();
    }
    SetupAnalytics();
    SendSessionEvents();
}

void AppLovinAds::SetupAnalytics() {
    auto analytics = std::make_shared<AnalyticsManager>();
    analytics->AddContainer(std::make_shared<Analytics::AnalyticContainers::AppsFlyerAnalyticSystem>(
        AppsFlyerDevKey(), AppsFlyerStoreId()));
    analytics->AddContainer(std::make_shared<Analytics::AnalyticContainers::FacebookAnalyticContainer>());
    analytics->AddContainer(
        std::make_shared<Analytics::AnalyticContainers::AmplitudeAnalyticContainer>(AmplitudeApiKey()));
    // Must come before SendSessionEvents, which fetches the manager from the holder.
    ManagersHolder::AddManager(analytics);
}

void AppLovinAds::SendSessionEvents() {
    auto& analytics = ManagersHolder::GetManager<AnalyticsManager>();
    // Session events are addressed to two of the three registered back ends; Facebook is left out.
    const std::vector<AnalyticsType> backEnds = {AnalyticsType::Amplitude, AnalyticsType::AppsFlyer};
    // A missing key reads as 1, so a new installation counts as a first session; the stored 0
    // stops it from being sent again.
    if (Preferences::GetInt(FirstSessionKey, 1) == 1) {
        analytics.SendCustomEvent("session_first", nullptr, backEnds);
        Preferences::SetInt(FirstSessionKey, 0);
        Preferences::Save();
    }
    // The stored value is the number of the session now starting, not of those finished. With no
    // key the first run reports 1 and stores 2, and the second reports 2 and stores 3.
    const int sessionCount = Preferences::GetInt(SessionCountKey, 1);
    analytics.SendCustomEvent(
        "session_start",
        Analytics::EventParams{{"session_count", sessionCount},
                               {"custom_id", Platform::Device::DeviceUniqueIdentifier()}},
        backEnds);
    Preferences::SetInt(SessionCountKey, sessionCount + 1);
    Preferences::Save();
}

} // namespace Core::Ads
