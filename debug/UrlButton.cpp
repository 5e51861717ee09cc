#include "debug/UrlButton.h"

#include "platform/device/Device.h"

namespace Core::UI::Buttons {

void UrlButton::OpenUrl() {
    Platform::Device::OpenUrl(url);
}

void UrlButton::Awake() {
    _button = GetComponent<Platform::Button>();
    if (_button) {
        _clickToken = _button->onClick.Add([this] { OpenUrl(); });
    }
}

void UrlButton::OnDestroy() {
    if (Platform::Button* button = _button.Get()) {
        button->onClick.Remove(_clickToken);
    }
}

} // namespace Core::UI::Buttons
