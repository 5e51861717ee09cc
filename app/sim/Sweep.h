#pragma once

#include "app/sim/SweepReport.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace App::Sim {

// `tolvane sim --sweep`: every level once for every seed and bot strength, each run a child process of
// this executable (`sim --json --move-on`) on its own temporary data folder, several at a time.
struct SweepOptions {
    uint32_t firstSeed = 1;
    uint32_t lastSeed = 8;
    std::vector<double> policies{1, 0.7, 0.5, 0.3};
    int jobs = 0;                 // runs at a time; 0: one per core
    std::string ads;              // the simulated ad network, passed on to every run
    std::filesystem::path report; // an HTML balance report, when set
    std::filesystem::path table;  // where the summary table is kept; empty: beside the levels
    std::filesystem::path executable = "/proc/self/exe";

    // "1-8" or "5": the seeds, first to last. Throws std::invalid_argument with the reason.
    static void ParseSeeds(const std::string& text, uint32_t& first, uint32_t& last);
    // "1,0.7,0.3": strengths from 0 to 1, each once. Throws std::invalid_argument with the reason.
    static std::vector<double> ParsePolicies(const std::string& text);
};

// The sweep's table file beside the level files: the game's level loader reads only *.json there.
inline constexpr const char* SweepTableFile = "sweep.txt";

// Runs the sweep: prints the summary table on `out`, keeps it in the table file, writes the report when
// asked. 0 when every run played every level, 1 otherwise (a run that stopped short, a file that could
// not be written).
int RunSweep(const SweepOptions& options, std::FILE* out);

// The runs of a sweep, played `jobs` at a time; `levels` per run. Progress goes to stderr on a terminal.
std::vector<SweepRun> PlaySweep(const SweepOptions& options, int levels);

} // namespace App::Sim
