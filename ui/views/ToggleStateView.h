#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Toggle.h"

namespace UI {

// Shows a toggle's state beyond its handle: `onView` while it is on, `offView` while it is off (a
// coloured track and an "On" / "Off" word, say), switched at once on every change.
class ToggleStateView : public Platform::Component {
public:
    ToggleStateView() { SetReceivesUpdates(false); }

    Platform::Ref<Platform::Toggle> toggle;
    Platform::Ref<Platform::GameObject> onView;
    Platform::Ref<Platform::GameObject> offView;

    void Show(bool isOn);
    void Awake() override;
    void OnDestroy() override;

private:
    Platform::Ref<Platform::Toggle> _watched;
    Platform::EventToken _token;
};

} // namespace UI
