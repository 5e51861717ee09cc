/*
 * Hands the button's address to the device layer for opening.
 */
#include "debug/UrlButton.h"

#include "platform/device/Device.h"

namespace Core::UI::Buttons {

void UrlButton::OpenUrl() {
    Platform::Device::OpenUrl(url);
}

} // namespace Core::UI::Buttons
