#pragma once

#include "app/SaveCommand.h"
#include "app/ToolCommands.h"
#include "app/gallery/Gallery.h"
#include "app/sim/SimOptions.h"
#include "app/sim/Sweep.h"
#include "platform/engine/Log.h"
#include "platform/sdk/AdNetworkSettings.h"

#include <cstdint>
#include <optional>
#include <string>

namespace App {

struct AppOptions {
    std::string command = "play";
    bool headless = false;
    double seconds = -1; // game seconds to run; negative: until quit
    std::string dataDir;
    std::string script;     // scripted pointer input (a plain list of steps, or a recorded session)
    std::string record;     // write the session's pointer and focus steps and frame lengths here
    std::string screenshot; // a PNG of the frame at `screenshotAt` game seconds, then quit
    double screenshotAt = 0;
    int windowWidth = 540; // window size in pixels (--size WxH)
    int windowHeight = 960;
    std::optional<uint32_t> seed; // the game's random generator (--seed); drawn afresh when not given
    Platform::LogLevel logLevel = Platform::LogLevel::Info;
    Platform::Sdk::AdNetworkSettings adNetwork; // the simulated ad network (--ads)
    SaveCommand save;                           // `save dump|check|rewrite` (command "save")
    Sim::SimOptions sim;                        // `sim` (command "sim"); its script is `script`
    bool sweep = false;                         // `sim --sweep`
    Sim::SweepOptions sweepOptions;
    ToolCommand tool;         // `level check|preview`, `fold check` (command "tool")
    Gallery::Options gallery; // `gallery DIR [--sizes WxH,...]` (command "gallery")
    std::string cacheFolder;  // `cache make DIR` (command "cache")
};

enum ExitCode { Success = 0, RuntimeFailure = 1, BadArguments = 2 };

// Parses the command line. On --help, or on bad arguments (after printing why), returns the exit code
// the process should end with; otherwise nothing.
std::optional<int> ParseOptions(int argc, char** argv, AppOptions& options);

} // namespace App
