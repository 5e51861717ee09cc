/*
 * Chooses the ad unit id for the platform, holds the SDK the component is attached to, and undoes
 * its subscriptions on destruction.
 */
#include "services/ads/AppLovinAdComponent.h"

#include "platform/device/Device.h"
#include "platform/sdk/SdkRegistry.h"

namespace Core::Ads {

std::string AppLovinAdComponent::GetKey() const {
    return Platform::Device::GetPlatform() == Platform::RuntimePlatform::Android ? androidKey : iosKey;
}

Platform::Sdk::IAdMediationSdk& AppLovinAdComponent::Sdk() {
    return _sdk ? *_sdk : *Platform::Sdk::SdkRegistry::AdMediation();
}

void AppLovinAdComponent::AttachSdk() {
    // A repeated call keeps the first SDK, so subscriptions and later calls stay on one object.
    if (!_sdk) {
        _sdk = Platform::Sdk::SdkRegistry::AdMediation();
    }
}

void AppLovinAdComponent::OnDestroy() {
    for (auto& unsubscribe : _subscriptions) {
        unsubscribe();
    }
    _subscriptions.clear();
}

} // namespace Core::Ads
