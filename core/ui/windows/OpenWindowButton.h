#pragma once

#include "core/registry/ManagerReference.h"
#include "core/ui/windows/WindowsManager.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Button.h"

#include <string>

namespace Core::UI::Windows {

// Opens the window `windowKey`, with no arguments, when the button on the same object is clicked. The
// way to windows that no code opens by name (settings, shop, information panels).
class OpenWindowButton : public Platform::Component {
public:
    OpenWindowButton() { SetReceivesUpdates(false); }

    std::string windowKey;

    void Awake() override;
    void OnDestroy() override;

private:
    void OnClick();

    ManagersSystem::ManagerReference<WindowsManager> _windowsManager;
    Platform::Ref<Platform::Button> _button;
    Platform::EventToken _clickToken;
};

} // namespace Core::UI::Windows
