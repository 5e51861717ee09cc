#pragma once

#include "platform/sdk/DebugOptions.h"

#include <memory>

namespace Content {

// The testers' tools, in development builds only: the cheats (SROptions) listed in the debug options
// panel, and the panel and the ad SDK's mediation debugger added as window overlays. Built once per
// process, however often the boot scene is built.
class DebugContent {
public:
    // Called by the boot scene's builder; does nothing outside development builds.
    static void Build();
    // The registry the panel lists, or null when Build has not set it up.
    static std::shared_ptr<Platform::Sdk::DebugOptions> Options();
};

} // namespace Content
