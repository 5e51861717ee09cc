#include "platform/sdk/MediationDebuggerPanel.h"

#include "platform/sdk/AdMediationStandIn.h"
#include "platform/sdk/SdkRegistry.h"

#include <imgui.h>
#include <memory>

namespace Platform::Sdk {

namespace {

std::shared_ptr<AdMediationStandIn> InstalledStandIn() {
    return std::dynamic_pointer_cast<AdMediationStandIn>(SdkRegistry::AdMediation());
}

const char* YesNo(bool value) {
    return value ? "yes" : "no";
}

} // namespace

bool MediationDebuggerPanel::IsOpen() const {
    auto standIn = InstalledStandIn();
    return standIn != nullptr && standIn->mediationDebuggerOpen();
}

void MediationDebuggerPanel::DrawContents() {
    auto standIn = InstalledStandIn();
    if (standIn == nullptr) {
        return;
    }
    // Held by value, so all sections of the window describe the same moment.
    const auto state = standIn->debuggerState();
    const ImGuiIO& io = ImGui::GetIO();
    // Position and size scale with the display: at 1000 by 800 the window starts at (50, 80) and
    // measures 900 by 560. FirstUseEver leaves a window that the user has moved or resized where
    // it is.
    ImGui::SetNextWindowPos(ImVec2(io.DisplaySize.x * 0.05f, io.DisplaySize.y * 0.1f),
                            ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(io.DisplaySize.x * 0.9f, io.DisplaySize.y * 0.7f),
                             ImGuiCond_FirstUseEver);
    // ImGui sets this to false when the close box is clicked; it is acted on only after the window
    // is finished.
    bool open = true;
    if (ImGui::Begin(Title, &open)) {
        if (ImGui::CollapsingHeader("SDK", ImGuiTreeNodeFlags_DefaultOpen)) {
            ImGui::Text("SDK key set: %s", YesNo(state.hasSdkKey));
            ImGui::Text("Initialised: %s%s", YesNo(state.initialized),
                        state.initializing ? " (initialising)" : "");
        }
        if (ImGui::CollapsingHeader("Networks", ImGuiTreeNodeFlags_DefaultOpen)) {
            const auto& settings = state.settings;
            ImGui::Text("%s", state.networkName.c_str());
            // Rates are fractions, so 0.25 is shown as 25 %.
            ImGui::BulletText("Fill rate: %.0f %%", settings.fillRate * 100);
            ImGui::BulletText("Display failures: %.0f %%", settings.failureRate * 100);
            ImGui::BulletText("Load latency: %.2f s", settings.latency);
            ImGui::BulletText("Ad length: %.2f s", settings.adLength);
            ImGui::BulletText("Initialisation: %.2f s", settings.initDelay);
            ImGui::BulletText("Seed: %u", settings.seed);
        }
        if (ImGui::CollapsingHeader("Ad units", ImGuiTreeNodeFlags_DefaultOpen)) {
            if (state.banners.empty() && state.units.empty()) {
                ImGui::TextDisabled("No ad unit has been used yet.");
            }
            for (const auto& banner : state.banners) {
                ImGui::BulletText("banner %s: %s, %s", banner.adUnitId.c_str(),
                                  banner.position == BannerPosition::BottomCenter ? "bottom" : "top",
                                  banner.visible ? "showing" : "hidden");
            }
            for (const auto& unit : state.units) {
                ImGui::BulletText("%s %s: %s", unit.kind, unit.adUnitId.c_str(), unit.state);
            }
        }
        if (ImGui::CollapsingHeader("On screen", ImGuiTreeNodeFlags_DefaultOpen)) {
            if (state.showing) {
                const bool rewarded = state.showing->kind == AdScreenState::FullscreenKind::Rewarded;
                ImGui::Text("%s %s until %.1f s", rewarded ? "rewarded ad" : "interstitial",
                            state.showing->adUnitId.c_str(), state.showing->until);
            } else {
                ImGui::TextDisabled("No full-screen ad.");
            }
        }
    }
    // ImGui requires End for every Begin, even when Begin returns false for a collapsed window, so
    // it stands outside the if.
    ImGui::End();
    if (!open) {
        standIn->CloseMediationDebugger();
    }
}

} // namespace Platform::Sdk
