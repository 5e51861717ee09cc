#pragma once

#include "app/SaveCommand.h"
#include "app/gallery/Gallery.h"
#include "app/sim/SimOptions.h"
#include "platform/engine/Log.h"
#include "platform/sdk/AdNetworkSettings.h"

#include <optional>
#include <string>

namespace App {

struct AppOptions {
    std::string command = "play";
    bool headless = false;
    double seconds = -1; // game seconds to run; negative: until quit
    std::string dataDir;
    std::string script;     // scripted pointer input for headless runs
    std::string screenshot; // a PNG of the frame at `screenshotAt` game seconds, then quit
    double screenshotAt = 0;
    int windowWidth = 540; // window size in pixels (--size WxH)
    int windowHeight = 960;
    Platform::LogLevel logLevel = Platform::LogLevel::Info;
    Platform::Sdk::AdNetworkSettings adNetwork; // the simulated ad network (--ads)
    SaveCommand save;                           // `save dump|check|rewrite` (command "save")
    Sim::SimOptions sim;                        // `sim` (command "sim"); its script is `script`
    Gallery::Options gallery;                   // `gallery DIR [--sizes WxH,...]` (command "gallery")
};

enum ExitCode { Success = 0, RuntimeFailure = 1, BadArguments = 2 };

// Parses the command line. On --help, or on bad arguments (after printing why), returns the exit code
// the process should end with; otherwise nothing.
std::optional<int> ParseOptions(int argc, char** argv, AppOptions& options);

} // namespace App
