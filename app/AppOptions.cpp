#include "app/AppOptions.h"

#include <CLI/CLI.hpp>
#include <cmath>
#include <cstdio>

namespace App {

std::optional<int> ParseOptions(int argc, char** argv, AppOptions& options) {
    CLI::App app{"Tolvane: fly a paper plane squadron, fold new planes."};
    app.require_subcommand(0, 1);
    std::string level = "info";
    std::string ads;
    std::string size;

    auto addCommon = [&](CLI::App& command) {
        command.add_flag("--headless", options.headless, "Run without a window, faster than real time");
        command.add_option("--seconds", options.seconds, "Game seconds to run, then quit");
        command.add_option("--data-dir", options.dataDir, "Folder for the save file and preferences");
        command.add_option("--script", options.script, "JSON list of timed pointer steps (headless)");
        command.add_option("--log-level", level, "info, warning, error or off")
            ->check(CLI::IsMember({"info", "warning", "error", "off"}));
        command.add_option(
            "--screenshot", options.screenshot,
            "Write a PNG of the frame at --at game seconds, then quit (offscreen without a display)");
        command.add_option("--at", options.screenshotAt,
                           "Game seconds of the --screenshot frame (default 0)");
        command.add_option("--size", size, "Window size in pixels, WIDTHxHEIGHT (default 540x960)");
        command.add_option("--ads", ads,
                           "Simulated ad network, e.g. fill=0.9,latency=0.5,fail=0.05,length=2,seed=7");
    };
    addCommon(app);
    auto* play = app.add_subcommand("play", "Play the game (the default)");
    addCommon(*play);
    auto* sim = app.add_subcommand("sim", "Play levels headless with a bot or a script and report each one");
    std::string simLevel = "warning";
    sim->add_option("--levels", options.sim.levels, "Levels to play (each attempt counts)")
        ->check(CLI::Range(1, 1000000));
    sim->add_option("--seed", options.sim.seed, "Seed of the game's random generator and the bot's");
    sim->add_option("--policy", options.sim.policy,
                    "The bot's strength, from 0 (plays its worst) to 1 (its best)")
        ->check(CLI::Range(0.0, 1.0));
    sim->add_option("--script", options.script, "JSON list of timed pointer steps, in place of the bot");
    sim->add_option("--data-dir", options.dataDir, "Folder for the save file and preferences");
    sim->add_option("--ads", ads,
                    "Simulated ad network, e.g. fill=0.9,latency=0.5,fail=0.05,length=2,seed=7");
    sim->add_flag("--json", options.sim.json, "One JSON line per level, then a summary line");
    sim->add_option("--log-level", simLevel, "info, warning, error or off (default warning)")
        ->check(CLI::IsMember({"info", "warning", "error", "off"}));
    auto* gallery = app.add_subcommand(
        "gallery", "Take every screen at every size offscreen, with contact sheets and a layout check");
    std::string gallerySizes;
    std::string galleryFolder;
    gallery->add_option("DIR", galleryFolder, "Folder for the pictures and layout.json")->required();
    gallery->add_option("--sizes", gallerySizes, "Window sizes, WxH,WxH,... (default: phones 9:16 to 9:21, 3:4)");
    gallery->add_flag("--single", options.gallery.single, "Internal: play the first size in this process")
        ->group("");
    auto* save = app.add_subcommand("save", "Inspect and convert save files (no game runs)");
    save->require_subcommand(1);
    auto* dump = save->add_subcommand("dump", "Print a save file's object graph as JSON");
    dump->add_option("FILE", options.save.input, "The save file")->required();
    auto* check = save->add_subcommand("check", "Exit 0 when FILE reads as a save, else 1 with the reason");
    check->add_option("FILE", options.save.input, "The save file")->required();
    auto* rewrite = save->add_subcommand(
        "rewrite", "Read IN into the game's containers and write them to OUT as the game saves");
    rewrite->add_option("IN", options.save.input, "The save file to read")->required();
    rewrite->add_option("OUT", options.save.output, "The file to write")->required();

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
    if (options.screenshotAt < 0 || !std::isfinite(options.screenshotAt)) {
        std::fprintf(stderr, "--at: must be zero or more, not %g\n", options.screenshotAt);
        return BadArguments;
    }
    if (!size.empty()) {
        int width = 0, height = 0;
        char separator = 0, extra = 0;
        if (std::sscanf(size.c_str(), "%d%c%d%c", &width, &separator, &height, &extra) != 3 ||
            (separator != 'x' && separator != 'X') || width < 64 || height < 64 || width > 8192 ||
            height > 8192) {
            std::fprintf(stderr, "--size: expected WIDTHxHEIGHT between 64 and 8192, not \"%s\"\n",
                         size.c_str());
            return BadArguments;
        }
        options.windowWidth = width;
        options.windowHeight = height;
    }
    if (play->parsed()) {
        options.command = "play";
    }
    if (sim->parsed()) {
        options.command = "sim";
        options.headless = true;
        level = simLevel;
    }
    if (gallery->parsed()) {
        options.command = "gallery";
        options.gallery.folder = galleryFolder;
        if (gallerySizes.empty()) {
            options.gallery.sizes = Gallery::DefaultSizes();
        } else if (!Gallery::ParseSizes(gallerySizes, options.gallery.sizes)) {
            std::fprintf(stderr, "--sizes: expected WIDTHxHEIGHT,... between 64 and 4096, not \"%s\"\n",
                         gallerySizes.c_str());
            return BadArguments;
        }
        level = "warning";
    }
    if (save->parsed()) {
        options.command = "save";
        options.save.action = dump->parsed() ? "dump" : check->parsed() ? "check" : "rewrite";
    }
    try {
        options.adNetwork = Platform::Sdk::AdNetworkSettings::Parse(ads);
    } catch (const std::invalid_argument& error) {
        std::fprintf(stderr, "--ads: %s\n", error.what());
        return BadArguments;
    }
    Platform::Log::ParseLevel(level, options.logLevel);
    return std::nullopt;
}

} // namespace App
