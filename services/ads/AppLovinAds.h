#pragma once

#include "core/registry/IManager.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/sdk/IAdMediationSdk.h"
#include "services/ads/AdType.h"
#include "services/ads/AppLovinAdComponent.h"

#include <memory>
#include <string>
#include <vector>

namespace Core::Ads {

// The ad manager, a component on a persistent object of the boot scene. When it wakes it registers
// itself and starts the ad SDK with `sdkKey`; when the SDK reports ready it initialises every ad
// component, creates and registers the analytics manager with its three back ends, and sends the
// session events ("session_first" once per installation, then "session_start" with the session
// number). Set the designer fields before the component wakes (scene builders do).
class AppLovinAds : public Platform::Component, public ManagersSystem::IManager {
public:
    static constexpr const char* FirstSessionKey = "FirstSession";
    static constexpr const char* SessionCountKey = "SessionCount";
    // The analytics account values; build settings (see ServiceAccounts), not literals.
    static std::string AmplitudeApiKey();
    static std::string AppsFlyerDevKey();
    static std::string AppsFlyerStoreId();

    // Designer fields.
    std::string sdkKey;
    std::vector<Platform::Ref<AppLovinAdComponent>> adComponents; // in initialisation order

    AppLovinAds() { SetReceivesUpdates(false); }

    void Awake() override;
    void OnDestroy() override;

    // Whether the first component of that kind is ready; false when there is none.
    bool IsAdReady(AdType type);
    // The first live component of that kind in `adComponents`, or null.
    AppLovinAdComponent* GetComponent(AdType type);
    using Platform::Component::GetComponent;

private:
    void OnSdkInitialized(const Platform::Sdk::SdkConfiguration& configuration);
    void SetupAnalytics();
    void SendSessionEvents();

    std::shared_ptr<Platform::Sdk::IAdMediationSdk> _sdk;
};

} // namespace Core::Ads
