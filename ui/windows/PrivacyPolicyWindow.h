/*
 * Declares a window with two buttons and one optional callback, which Open takes from the
 * arguments and the accept handler runs before closing.
 */
#pragma once

#include "core/ui/windows/Window.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Button.h"

#include <functional>

namespace UI::Windows {

// The consent screen of the first start: accepting continues the start-up, declining quits.
class PrivacyPolicyWindow : public Core::UI::Windows::UIWindow {
public:
    static constexpr const char* Name = "PrivacyPolicyWindow";

    Platform::Ref<Platform::Button> declineButton;
    Platform::Ref<Platform::Button> acceptButton;

    void Awake() override;
    void OnDestroy() override;
    void Open(Core::UI::Windows::IWindowsManager& windowsManager,
              const Core::UI::Windows::WindowArgs& args) override;

private:
    void OnAccept();
    void OnDecline();

    std::function<void()> _callback;
    // Held from Awake to OnDestroy, which needs them to take the handlers off the buttons.
    Platform::EventToken _acceptToken, _declineToken;
};

} // namespace UI::Windows
