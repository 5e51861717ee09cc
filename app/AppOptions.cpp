/*
 * Turns the command line into a filled AppOptions and settles which command the program runs.
 * Options are first declared to CLI11, bound either straight to fields of the caller's struct or
 * to local variables. Parsing fills these, and the steps after it check what CLI11 was not asked
 * to check and translate the texts into values. The block of the subcommand that was parsed then
 * sets the command name and the settings that go with it. A bad value found on the way prints its
 * reason to stderr and ends with BadArguments; a full pass returns nothing, and the caller goes
 * on.
 */
#include "app/AppOptions.h"

#include <CLI/CLI.hpp>
#include <cmath>
#include <cstdio>
#include <vector>

namespace App {

// CLI11 writes a bound variable when its option is given, so fields not mentioned on the command
// line keep the values they came in with. After a failing return some fields may already be
// changed.
std::optional<int> ParseOptions(int argc, char** argv, AppOptions& options) {
    CLI::App app{"Tolvane: fly a paper plane squadron, fold new planes."};
    // None or one subcommand: with none, the command field keeps its default "play" and the
    // top-level options apply.
    app.require_subcommand(0, 1);
    // The options below hold references to these locals, so they have to live until app.parse is
    // done.
    std::string level = "info";
    std::string ads;
    std::string size;
    std::optional<uint32_t> playSeed;

    // Registered on the top level and again on play with the same variables behind both, so
    // `--seed 3` and `play --seed 3` end in the same place. CLI11 counts each registration apart,
    // which is why the checks after parsing add the counts up.
    auto addCommon = [&](CLI::App& command) {
        command.add_flag("--headless", options.headless, "Run without a window, faster than real time");
        command.add_option("--seconds", options.seconds, "Game seconds to run, then quit");
        command.add_option("--data-dir", options.dataDir, "Folder for the save file and preferences");
        command.add_option("--script", options.script,
                           "JSON list of timed pointer steps, or a session written by --record");
        command.add_option("--record", options.record,
                           "Write the session's pointer and focus steps and frame lengths to FILE, as a "
                           "script that replays it");
        command.add_option("--log-level", level, "info, warning, error or off")
            ->check(CLI::IsMember({"info", "warning", "error", "off"}));
        command.add_option(
            "--screenshot", options.screenshot,
            "Write a PNG of the frame at --at game seconds, then quit (offscreen without a display)");
        command.add_option("--at", options.screenshotAt,
                           "Game seconds of the --screenshot frame (default 0)");
        command.add_option("--seed", playSeed,
                           "Seed of the game's random generator, for repeatable runs (default: a new one)");
        command.add_option("--size", size, "Window size in pixels, WIDTHxHEIGHT (default 540x960)");
        command.add_option("--ads", ads,
                           "Simulated ad network, e.g. fill=0.9,latency=0.5,fail=0.05,length=2,seed=7");
    };
    addCommon(app);
    auto* play = app.add_subcommand("play", "Play the game (the default)");
    addCommon(*play);
    auto* sim = app.add_subcommand("sim", "Play levels headless with a bot or a script and report each one");
    // Kept apart from level because sim starts from "warning" rather than "info"; it replaces
    // level once sim turns out to be the parsed command.
    std::string simLevel = "warning";
    sim->add_option("--levels", options.sim.levels, "Levels to play (each attempt counts)")
        ->check(CLI::Range(1, 1000000));
    // Bound to the sim's own field, not to playSeed, so this option leaves options.seed unset.
    sim->add_option("--seed", options.sim.seed, "Seed of the game's random generator and the bot's");
    sim->add_option("--policy", options.sim.policy,
                    "The bot's strength, from 0 (plays its worst) to 1 (its best)")
        ->check(CLI::Range(0.0, 1.0));
    sim->add_option(
        "--script", options.script,
        "JSON list of timed pointer steps, or a session written by --record, in place of the bot");
    sim->add_option("--data-dir", options.dataDir, "Folder for the save file and preferences");
    sim->add_option("--ads", ads,
                    "Simulated ad network, e.g. fill=0.9,latency=0.5,fail=0.05,length=2,seed=7");
    sim->add_flag("--json", options.sim.json, "One JSON line per level, then a summary line");
    sim->add_option("--log-level", simLevel, "info, warning, error or off (default warning)")
        ->check(CLI::IsMember({"info", "warning", "error", "off"}));
    sim->add_flag("--move-on", options.sim.moveOn,
                  "After a lost level go on to the next one instead of retrying it, so each is played once");
    // Held as text, since a range such as 1-8 or a list such as 1,0.7 is turned into numbers by
    // SweepOptions after parsing.
    std::string seeds, policies;
    sim->add_flag(
        "--sweep", options.sweep,
        "Play every level once for every seed and strength, in parallel, and print a table per level "
        "(kept in assets/Levels/sweep.txt)");
    sim->add_option("--seeds", seeds, "Sweep: seeds FIRST-LAST (default 1-8)");
    sim->add_option("--policies", policies, "Sweep: strengths separated by commas (default 1,0.7,0.5,0.3)");
    sim->add_option("--jobs", options.sweepOptions.jobs, "Sweep: runs at a time (default: one per core)")
        ->check(CLI::Range(1, 1024));
    sim->add_option("--report", options.sweepOptions.report, "Sweep: also write a balance report as HTML");
    sim->add_option("--table", options.sweepOptions.table,
                    "Sweep: keep the table in this file instead of assets/Levels/sweep.txt");
    auto* gallery = app.add_subcommand(
        "gallery", "Take every screen at every size offscreen, with contact sheets and a layout check");
    std::string gallerySizes;
    std::string galleryFolder;
    gallery->add_option("DIR", galleryFolder, "Folder for the pictures and layout.json")->required();
    gallery->add_option("--sizes", gallerySizes,
                        "Window sizes, WxH,WxH,... (default: phones 9:16 to 9:21, 3:4)");
    // The empty group name keeps the flag out of the help text.
    gallery->add_flag("--single", options.gallery.single, "Internal: play the first size in this process")
        ->group("");
    auto* cache = app.add_subcommand("cache", "The window's start-up caches (no game runs)");
    cache->require_subcommand(1);
    auto* cacheMake = cache->add_subcommand(
        "make",
        "Make the font's atlas and the interface's sprites into DIR, as the build does beside the game");
    cacheMake->add_option("DIR", options.cacheFolder, "Folder for the caches")->required();
    auto* save = app.add_subcommand("save", "Inspect and convert save files (no game runs)");
    // Exactly one action is demanded, so a bare `save` is a parse error and the code after parsing
    // may take "neither dump nor check" to mean rewrite. The level and fold commands rely on the
    // same rule.
    save->require_subcommand(1);
    auto* dump = save->add_subcommand("dump", "Print a save file's object graph as JSON");
    dump->add_option("FILE", options.save.input, "The save file")->required();
    auto* check = save->add_subcommand("check", "Exit 0 when FILE reads as a save, else 1 with the reason");
    check->add_option("FILE", options.save.input, "The save file")->required();
    auto* rewrite = save->add_subcommand(
        "rewrite", "Read IN into the game's containers and write them to OUT as the game saves");
    rewrite->add_option("IN", options.save.input, "The save file to read")->required();
    rewrite->add_option("OUT", options.save.output, "The file to write")->required();
    auto* levelCommand = app.add_subcommand("level", "Check level files and draw them (no game runs)");
    levelCommand->require_subcommand(1);
    auto* levelCheck = levelCommand->add_subcommand(
        "check", "List every problem of the level files; exit 1 when there is one, 0 when they are sound");
    levelCheck->add_option("FILES", options.tool.files, "Level files (default: the shipped ones)");
    auto* preview = levelCommand->add_subcommand(
        "preview",
        "Draw the level from above with the game's renderer, as a PNG (offscreen without a display)");
    // The files field is a list shared with the two check commands, and a list option would accept
    // several names; expected(1) holds the preview to one.
    preview->add_option("FILE", options.tool.files, "The level file")->required()->expected(1);
    preview->add_option("--out", options.tool.out, "The PNG to write")->required();
    std::string previewSize;
    preview->add_option("--size", previewSize,
                        "Picture size in pixels, WIDTHxHEIGHT (default: 1800 wide, "
                        "as high as the level's shape asks)");
    auto* foldCommand = app.add_subcommand("fold", "Check fold plane files (no game runs)");
    foldCommand->require_subcommand(1);
    auto* foldCheck = foldCommand->add_subcommand(
        "check",
        "List every problem of the fold plane files; exit 1 when there is one, 0 when they are sound");
    foldCheck->add_option("FILES", options.tool.files, "Fold plane files (default: the shipped ones)");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // A request for help arrives here as a ParseError too: app.exit prints the help or the
        // error, and gives 0 for help. CLI11's various nonzero codes are folded into the one
        // BadArguments.
        int code = app.exit(error);
        return code == 0 ? Success : BadArguments;
    }
    // Tested when the option was given, because the default of -1 is itself negative and stands
    // for running until quit. NaN is not below 0, so it takes isfinite to catch it, and infinity
    // as well.
    if (app.count("--seconds") + play->count("--seconds") > 0 &&
        (options.seconds < 0 || !std::isfinite(options.seconds))) {
        std::fprintf(stderr, "--seconds: must be zero or more, not %g\n", options.seconds);
        return BadArguments;
    }
    // An empty folder name would fall back to the player's own data folder.
    if (app.count("--data-dir") + play->count("--data-dir") + sim->count("--data-dir") > 0 &&
        options.dataDir.empty()) {
        std::fprintf(stderr, "--data-dir: must name a folder\n");
        return BadArguments;
    }
    // An empty name equals the field's default, so it could not be told from no screenshot being
    // asked for.
    if (app.count("--screenshot") + play->count("--screenshot") > 0 && options.screenshot.empty()) {
        std::fprintf(stderr, "--screenshot: must name a file\n");
        return BadArguments;
    }
    // NaN compares false with both ends of a range, so the comparison in CLI::Range does not stop
    // it.
    if (!std::isfinite(options.sim.policy)) {
        std::fprintf(stderr, "--policy: must be between 0 and 1, not %g\n", options.sim.policy);
        return BadArguments;
    }
    // No count is needed here, as the default of 0 passes the test.
    if (options.screenshotAt < 0 || !std::isfinite(options.screenshotAt)) {
        std::fprintf(stderr, "--at: must be zero or more, not %g\n", options.screenshotAt);
        return BadArguments;
    }
    // The second %c is there to catch trailing text: "540x960" converts three items and passes,
    // "540x960p" converts four, and "540x" stops at two. Width and height are written before the
    // limits are tested, so after a false return they may hold refused numbers.
    auto parseSize = [](const std::string& text, int& width, int& height) {
        char separator = 0, extra = 0;
        if (std::sscanf(text.c_str(), "%d%c%d%c", &width, &separator, &height, &extra) != 3 ||
            (separator != 'x' && separator != 'X') || width < 64 || height < 64 || width > 8192 ||
            height > 8192) {
            std::fprintf(stderr, "--size: expected WIDTHxHEIGHT between 64 and 8192, not \"%s\"\n",
                         text.c_str());
            return false;
        }
        return true;
    };
    if (!size.empty() && !parseSize(size, options.windowWidth, options.windowHeight)) {
        return BadArguments;
    }
    if (!previewSize.empty() && !parseSize(previewSize, options.tool.width, options.tool.height)) {
        return BadArguments;
    }
    if (play->parsed()) {
        options.command = "play";
    }
    // Stays empty without --seed, which keeps a chosen seed of 0 distinct from no choice at all.
    options.seed = playSeed;
    if (sim->parsed()) {
        options.command = "sim";
        // The sim command has no --headless flag of its own, so the field is set here.
        options.headless = true;
        level = simLevel;
        // Options that make sense in one of the sim's two modes: `sim --jobs 4` is refused without
        // --sweep, and `sim --sweep --seed 3` is refused for --seed. Those in neither list, --ads
        // and --log-level, work in both modes. Every name must be registered on sim exactly as
        // spelt here, because count throws for an option it does not know, and nothing in this
        // function catches that.
        const std::vector<const char*> sweepOnly{"--seeds", "--policies", "--jobs", "--report", "--table"};
        const std::vector<const char*> runOnly{"--levels", "--seed",    "--policy",  "--script",
                                               "--json",   "--move-on", "--data-dir"};
        for (const char* name : options.sweep ? runOnly : sweepOnly) {
            if (sim->count(name) > 0) {
                std::fprintf(stderr,
                             options.sweep ? "%s: not with --sweep (a sweep plays every level once per run)\n"
                                           : "%s: only with --sweep\n",
                             name);
                return BadArguments;
            }
        }
        try {
            // The count lets an explicitly empty `--seeds ""` reach the parser instead of passing
            // for an option left out. When it is left out, the seeds that SweepOptions starts with
            // stay; --policies works the same way.
            if (!seeds.empty() || sim->count("--seeds") > 0) {
                Sim::SweepOptions::ParseSeeds(seeds, options.sweepOptions.firstSeed,
                                              options.sweepOptions.lastSeed);
            }
        } catch (const std::invalid_argument& error) {
            std::fprintf(stderr, "--seeds: %s\n", error.what());
            return BadArguments;
        }
        try {
            if (!policies.empty() || sim->count("--policies") > 0) {
                options.sweepOptions.policies = Sim::SweepOptions::ParsePolicies(policies);
            }
        } catch (const std::invalid_argument& error) {
            std::fprintf(stderr, "--policies: %s\n", error.what());
            return BadArguments;
        }
        // The sweep gets the raw text, but the same text is still parsed further down, so a
        // malformed one is refused before a sweep can start.
        options.sweepOptions.ads = ads;
    }
    if (levelCommand->parsed() || foldCommand->parsed()) {
        options.command = "tool";
        level = "warning"; // the renderer's start-up lines are not the command's output
        // RunToolCommand compares against these exact strings, so both places have to change
        // together. With one action required under level and under fold, neither of the first two
        // being parsed leaves the fold check.
        options.tool.action = levelCheck->parsed() ? "level check"
                              : preview->parsed()  ? "level preview"
                                                   : "fold check";
    }
    if (gallery->parsed()) {
        options.command = "gallery";
        options.gallery.folder = galleryFolder;
        // The defaults are filled in when no sizes are given; otherwise ParseSizes writes straight
        // into the options and reports failure by its result, unlike the sweep's parsers, which
        // throw.
        if (gallerySizes.empty()) {
            options.gallery.sizes = Gallery::DefaultSizes();
        } else if (!Gallery::ParseSizes(gallerySizes, options.gallery.sizes)) {
            std::fprintf(stderr, "--sizes: expected WIDTHxHEIGHT,... between 64 and 4096, not \"%s\"\n",
                         gallerySizes.c_str());
            return BadArguments;
        }
        level = "warning";
    }
    if (cacheMake->parsed()) {
        options.command = "cache";
        level = "warning";
    }
    if (save->parsed()) {
        options.command = "save";
        options.save.action = dump->parsed() ? "dump" : check->parsed() ? "check" : "rewrite";
    }
    try {
        // Runs for every command, with an empty text when --ads was not given.
        options.adNetwork = Platform::Sdk::AdNetworkSettings::Parse(ads);
    } catch (const std::invalid_argument& error) {
        std::fprintf(stderr, "--ads: %s\n", error.what());
        return BadArguments;
    }
    // By now level is one of the four names, vouched for by IsMember or assigned above, so the
    // call's outcome is not looked at.
    Platform::Log::ParseLevel(level, options.logLevel);
    return std::nullopt;
}

} // namespace App
