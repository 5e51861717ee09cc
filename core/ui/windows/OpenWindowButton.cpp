/*
 * Passes a button click on to the windows manager's Open.
 */
#include "core/ui/windows/OpenWindowButton.h"

namespace Core::UI::Windows {

void OpenWindowButton::OnButtonClick() {
    _windowsManager->Open(windowKey, {});
}

} // namespace Core::UI::Windows
