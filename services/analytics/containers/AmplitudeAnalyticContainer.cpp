/*
 * Sets up the shared product-analytics SDK on construction and hands it each event with its
 * parameters unchanged.
 */
#include "services/analytics/containers/AmplitudeAnalyticContainer.h"

#include "platform/sdk/SdkRegistry.h"

namespace Core::Analytics::AnalyticContainers {

using Platform::Sdk::SdkRegistry;

AmplitudeAnalyticContainer::AmplitudeAnalyticContainer(const std::string& apiKey) {
    auto sdk = SdkRegistry::ProductAnalytics();
    // Set before Init, so that session tracking is already chosen when the SDK starts.
    sdk->SetTrackSessionEvents(true);
    sdk->Init(apiKey);
}

void AmplitudeAnalyticContainer::SendCustomEvent(const std::string& eventName, const EventParams& events) {
    SdkRegistry::ProductAnalytics()->LogEvent(eventName, events);
}

} // namespace Core::Analytics::AnalyticContainers
