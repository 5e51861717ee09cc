#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Button.h"

#include <string>

namespace Core::UI::Buttons {

// Opens `url` in the system's browser when the button on the same object is clicked (the device refuses
// anything but an http or https address, with a warning).
class UrlButton : public Platform::Component {
public:
    UrlButton() { SetReceivesUpdates(false); }

    std::string url; // designer data

    void OpenUrl();

    void Awake() override;
    void OnDestroy() override;

private:
    Platform::Ref<Platform::Button> _button;
    Platform::EventToken _clickToken;
};

} // namespace Core::UI::Buttons
