#pragma once

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Template.h"
#include "platform/engine/Time.h"
#include "platform/sdk/AdMediationStandIn.h"
#include "services/ads/AppLovinAds.h"
#include "services/ads/AppLovinBannerAds.h"
#include "services/ads/AppLovinInterstitialAds.h"
#include "services/ads/AppLovinRewardedAds.h"
#include "tests/services/ServicesFixture.h"

#include <memory>

namespace Testing {

// The ad manager with its three components on one object, over a simulated network whose settings
// each test picks before Build().
class AdsTest : public ServicesTest {
protected:
    Platform::Sdk::AdNetworkSettings settings =
        Platform::Sdk::AdNetworkSettings::Parse("fill=1,latency=0.5,fail=0,length=2,init=1");
    std::shared_ptr<Platform::Sdk::AdMediationStandIn> network;
    Core::Ads::AppLovinAds* ads = nullptr;
    Core::Ads::AppLovinBannerAds* banner = nullptr;
    Core::Ads::AppLovinInterstitialAds* interstitial = nullptr;
    Core::Ads::AppLovinRewardedAds* rewarded = nullptr;

    void Build() {
        network = std::make_shared<Platform::Sdk::AdMediationStandIn>(settings);
        Platform::Sdk::SdkRegistry::SetAdMediation(network);
        Platform::Engine::BuildScope scope(*engine); // designer fields are set before anything wakes
        auto* object = Platform::GameObject::Create("AppLovinAds");
        Platform::DontDestroyOnLoad(*object);
        banner = Keyed(object->AddComponent<Core::Ads::AppLovinBannerAds>(), "banner");
        interstitial = Keyed(object->AddComponent<Core::Ads::AppLovinInterstitialAds>(), "interstitial");
        rewarded = Keyed(object->AddComponent<Core::Ads::AppLovinRewardedAds>(), "rewarded");
        ads = object->AddComponent<Core::Ads::AppLovinAds>();
        ads->sdkKey = "test_sdk_key";
        ads->adComponents = {banner, interstitial, rewarded};
    }
    // Builds, then runs until the SDK has reported ready and the first loads have had their answer.
    void BuildReady() {
        Build();
        Run(settings.initDelay + settings.latency);
    }
    // Exact 0.1-second frames.
    void Run(double seconds) {
        for (int i = 0; i < int(seconds * 10 + 0.5); ++i) {
            Frame(0.1);
        }
    }

private:
    template <class T>
    static T* Keyed(T* component, const std::string& kind) {
        component->androidKey = kind + "-android-unit";
        component->iosKey = kind + "-desktop-unit";
        return component;
    }
};

} // namespace Testing
