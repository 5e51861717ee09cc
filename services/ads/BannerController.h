#pragma once

#include "core/registry/ManagerReference.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Scene.h"
#include "services/ads/AppLovinAdComponent.h"
#include "services/analytics/AnalyticsManager.h"

#include <string>
#include <vector>

namespace Core::Ads {

// Shows the banner as soon as a scene that allows it is active: at its start, for the active scene,
// else at the first later scene load that is not black-listed and finds the banner ready. Reports
// "banner_started" when it shows the banner, and "banner_completed" when it is destroyed after that.
class BannerController : public Platform::Component {
public:
    // Designer field: scenes in which the banner must not be started.
    std::vector<std::string> scenesBlackList;

    BannerController() { SetReceivesUpdates(false); }

    void Start() override;
    void OnDestroy() override;

    bool bannerShown() const { return _initialized; }

private:
    bool TryShowBanner(const std::string& sceneName);
    void OnSceneLoaded(const Platform::Scene& scene);
    void StopListening();

    Platform::Ref<AppLovinAdComponent> _bannerComponent;
    bool _initialized = false;
    ManagersSystem::ManagerReference<Analytics::AnalyticsManager> _analyticsManager;
    Platform::EventToken _sceneLoaded;
};

} // namespace Core::Ads
