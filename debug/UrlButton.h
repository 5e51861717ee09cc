#pragma once

#include "platform/ui/ButtonClickListener.h"

#include <string>

namespace Core::UI::Buttons {

// Opens `url` in the system's browser when the button on the same object is clicked (the device refuses
// anything but an http or https address, with a warning).
class UrlButton : public Platform::ButtonClickListener {
public:
    std::string url; // designer data

    void OpenUrl();

protected:
    void OnButtonClick() override { OpenUrl(); }
};

} // namespace Core::UI::Buttons
