/*
 * Forwards events and purchases to the app-events SDK, asking the SDK itself each time whether it
 * is ready. The adapter holds no state of its own.
 */
#include "services/analytics/containers/FacebookAnalyticContainer.h"

#include "platform/sdk/SdkRegistry.h"

namespace Core::Analytics::AnalyticContainers {

using Platform::Sdk::SdkRegistry;

void FacebookAnalyticContainer::Initialize() {
    auto sdk = SdkRegistry::AppEvents();
    // An SDK that is already running is activated at once; otherwise activation waits for Init's
    // callback.
    if (sdk->IsInitialized()) {
        sdk->ActivateApp();
    } else {
        // The callback captures nothing and looks the SDK up again, so it does not depend on this
        // adapter still existing.
        sdk->Init([] { SdkRegistry::AppEvents()->ActivateApp(); });
    }
}

bool FacebookAnalyticContainer::IsInitialized() {
    return SdkRegistry::AppEvents()->IsInitialized();
}

void FacebookAnalyticContainer::SendCustomEvent(const std::string& eventName, const EventParams& events) {
    auto sdk = SdkRegistry::AppEvents();
    if (sdk->IsInitialized()) {
        sdk->LogAppEvent(eventName, 0.0f, events);
    }
}

void FacebookAnalyticContainer::SendPurchaseEvent(const std::string& transactionId, float price,
                                                  const std::string& name, const std::string& currency) {
    auto sdk = SdkRegistry::AppEvents();
    if (sdk->IsInitialized()) {
        // The transaction id and product name travel as extra parameters beside the price and
        // currency.
        sdk->LogPurchase(price, currency, EventParams{{"transactionId", transactionId}, {"inAppName", name}});
    }
}

} // namespace Core::Analytics::AnalyticContainers
