/*
 * Starts a timer on press and stops it on release; if the timer runs out first, the mediation
 * debugger opens.
 */
#include "debug/AppLovinDebugButton.h"

#include "platform/device/Device.h"
#include "platform/engine/Awaiters.h"
#include "platform/engine/Log.h"
#include "platform/sdk/SdkRegistry.h"

namespace Core::UI::Buttons {

void AppLovinDebugButton::OnPointerDown(Platform::PointerEventData& /*eventData*/) {
    if (!Platform::Device::IsDevelopmentBuild()) {
        return;
    }
    // A second press (another pointer) restarts the hold rather than running two.
    StopCoroutine(_debugTimer);
    _debugTimer = StartCoroutine(DebugTimer());
}

void AppLovinDebugButton::OnPointerUp(Platform::PointerEventData& /*eventData*/) {
    StopCoroutine(_debugTimer);
    _debugTimer = {};
}

Platform::Routine AppLovinDebugButton::DebugTimer() {
    co_await Platform::WaitForSeconds(timer);
    // Cleared before the debugger opens, so that the release that follows does not stop a routine
    // that has already run its course.
    _debugTimer = {};
    Platform::Log::Info("show app loving debug");
    Platform::Sdk::SdkRegistry::AdMediation()->ShowMediationDebugger();
}

} // namespace Core::UI::Buttons
