#include "app/AppOptions.h"

#include <CLI/CLI.hpp>
#include <cstdio>

namespace App {

std::optional<int> ParseOptions(int argc, char** argv, AppOptions& options) {
    CLI::App app{"Tolvane: fly a paper plane squadron, fold new planes."};
    app.require_subcommand(0, 1);
    std::string level = "info";

    auto addCommon = [&](CLI::App& command) {
        command.add_flag("--headless", options.headless, "Run without a window, faster than real time");
        command.add_option("--seconds", options.seconds, "Game seconds to run, then quit");
        command.add_option("--data-dir", options.dataDir, "Folder for the save file and preferences");
        command.add_option("--script", options.script, "JSON list of timed pointer steps (headless)");
        command.add_option("--log-level", level, "info, warning, error or off")
            ->check(CLI::IsMember({"info", "warning", "error", "off"}));
    };
    addCommon(app);
    auto* play = app.add_subcommand("play", "Play the game (the default)");
    addCommon(*play);

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        int code = app.exit(error);
        return code == 0 ? Success : BadArguments;
    }
    if (app.count("--seconds") + play->count("--seconds") > 0 && options.seconds < 0) {
        std::fprintf(stderr, "--seconds: must be zero or more, not %g\n", options.seconds);
        return BadArguments;
    }
    if (play->parsed()) {
        options.command = "play";
    }
    Platform::Log::ParseLevel(level, options.logLevel);
    return std::nullopt;
}

} // namespace App
