#pragma once

#include "core/registry/ManagerReference.h"
#include "core/ui/windows/WindowsManager.h"
#include "platform/ui/ButtonClickListener.h"

#include <string>

namespace Core::UI::Windows {

// Opens the window `windowKey`, with no arguments, when the button on the same object is clicked. The
// way to windows that no code opens by name (settings, shop, information panels).
class OpenWindowButton : public Platform::ButtonClickListener {
public:
    std::string windowKey;

protected:
    void OnButtonClick() override;

private:
    ManagersSystem::ManagerReference<WindowsManager> _windowsManager;
};

} // namespace Core::UI::Windows
