#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Toggle.h"
#include "ui/effects/PanelAnimation.h"

#include <vector>

namespace UI {

// Brings its panels in when the tab of its page is switched on, and out when it is switched off. Only
// the tab at `targetPageIndex` is watched, from the moment the controller wakes.
class AppearingPanelsController : public Platform::Component {
public:
    AppearingPanelsController() { SetReceivesUpdates(false); }

    int targetPageIndex = 0;
    std::vector<Platform::Ref<Platform::Toggle>> menuItems; // the page tabs
    std::vector<Platform::Ref<PanelAnimation>> panelAnimations;

    void Awake() override;
    void OnDestroy() override;

private:
    void OnTargetToggleChanged(bool isOn);

    Platform::Ref<Platform::Toggle> _watched;
    Platform::EventToken _token;
};

} // namespace UI
