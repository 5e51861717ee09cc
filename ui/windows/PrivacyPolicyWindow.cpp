/*
 * Ties the two answers of a consent window to their effects: accepting runs the opener's callback
 * and closes, declining logs and quits the application. The buttons are wired in Awake and
 * released in OnDestroy, while the callback is replaced at each Open, so reopening adds no
 * handlers.
 */
#include "ui/windows/PrivacyPolicyWindow.h"

#include "platform/device/Device.h"
#include "platform/engine/Log.h"

namespace UI::Windows {
using namespace Platform;

void PrivacyPolicyWindow::Awake() {
    if (acceptButton) {
        _acceptToken = acceptButton->onClick.Add([this] { OnAccept(); });
    }
    if (declineButton) {
        _declineToken = declineButton->onClick.Add([this] { OnDecline(); });
    }
}

void PrivacyPolicyWindow::OnDestroy() {
    if (acceptButton) {
        acceptButton->onClick.Remove(_acceptToken);
    }
    if (declineButton) {
        declineButton->onClick.Remove(_declineToken);
    }
}

void PrivacyPolicyWindow::Open(Core::UI::Windows::IWindowsManager& windowsManager,
                               const Core::UI::Windows::WindowArgs& args) {
    UIWindow::Open(windowsManager, args);
    _callback = nullptr;
    // The callback is optional: opened without arguments, the window simply closes on acceptance.
    if (args.size() > 0) {
        try {
            _callback = args.Get<std::function<void()>>(0);
        } catch (const InvalidCastException&) {
            // Anything but a callback counts as nothing.
        }
    }
}

void PrivacyPolicyWindow::OnAccept() {
    if (_callback) {
        _callback();
    }
    Close();
}

void PrivacyPolicyWindow::OnDecline() {
    Log::Info("The privacy policy was declined; quitting.");
    Device::Quit();
}

} // namespace UI::Windows
