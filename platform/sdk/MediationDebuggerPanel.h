#pragma once

#include "platform/sdk/ImGuiOverlay.h"

namespace Platform::Sdk {

// The ad SDK's mediation debugger for the desktop stand-in: an ImGui window that shows the simulated
// network, its fill settings, the SDK's state, every ad unit and what is loaded and showing. It is open
// while the stand-in installed in SdkRegistry says so (the SDK's ShowMediationDebugger opens it, its close
// box closes it); with a real SDK, which draws its own debugger, it stays closed. Main thread only.
class MediationDebuggerPanel final : public ImGuiOverlay {
public:
    static constexpr const char* Title = "Mediation Debugger";

protected:
    bool IsOpen() const override;
    void DrawContents() override;
};

} // namespace Platform::Sdk
