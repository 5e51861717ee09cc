#include "core/ui/windows/OpenWindowButton.h"

namespace Core::UI::Windows {

void OpenWindowButton::Awake() {
    _button = GetComponent<Platform::Button>();
    if (_button) {
        _clickToken = _button->onClick.Add([this] { OnClick(); });
    }
}

void OpenWindowButton::OnDestroy() {
    if (Platform::Button* button = _button.Get()) {
        button->onClick.Remove(_clickToken);
    }
}

void OpenWindowButton::OnClick() {
    _windowsManager->Open(windowKey, {});
}

} // namespace Core::UI::Windows
