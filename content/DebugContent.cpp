/*
 * Sets up the debug tools around one shared registry of options: Build fills it from SROptions,
 * stores it and passes it to the panel overlay, and Options hands out the same object.
 */
#include "content/DebugContent.h"

#include "debug/SROptions.h"
#include "platform/device/Device.h"
#include "platform/engine/Log.h"
#include "platform/render/WindowOverlay.h"
#include "platform/sdk/DebugPanel.h"
#include "platform/sdk/MediationDebuggerPanel.h"

namespace Content {

namespace {

std::shared_ptr<Platform::Sdk::DebugOptions>& Registry() {
    static std::shared_ptr<Platform::Sdk::DebugOptions> options;
    return options;
}

} // namespace

void DebugContent::Build() {
    // The stored registry doubles as the mark that Build has run: a second call finds it set and
    // returns, so the overlays are not added twice.
    if (!Platform::Device::IsDevelopmentBuild() || Registry() != nullptr) {
        return;
    }
    auto options = std::make_shared<Platform::Sdk::DebugOptions>();
    SROptions::Current().AddTo(options);
    Registry() = options;
    Platform::WindowOverlay::Add(std::make_shared<Platform::Sdk::DebugPanel>(options));
    Platform::WindowOverlay::Add(std::make_shared<Platform::Sdk::MediationDebuggerPanel>());
    Platform::Log::Info("Development build: F1 or a three-finger hold opens the debug options panel");
}

std::shared_ptr<Platform::Sdk::DebugOptions> DebugContent::Options() {
    return Registry();
}

} // namespace Content
