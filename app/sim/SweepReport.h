#pragma once

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace App::Sim {

// One `tolvane sim --json` run of a sweep: one seed at one bot strength, on its own data folder.
struct SweepRun {
    uint32_t seed = 0;
    double policy = 1;
    std::vector<nlohmann::json> levels; // the run's level lines, in the order played
    nlohmann::json summary;             // its summary line (null when the run did not finish)
    bool finished = false;              // the run exited 0
    std::string error;                  // why it did not, for the report
};

// A number of a sim JSON line (a level line or the summary): 0 when the line lacks it or holds no number.
double LineNumber(const nlohmann::json& line, const char* key);

// Writes the designers' balance report of a sweep: one self-contained HTML page with inline SVG charts.
// `levelsFolder` holds the level files the runs played (for the maps). Throws std::runtime_error when the
// file cannot be written.
//
// On top, a table per level: the win rate of every policy, the strongest policy's planes left and
// reward, and the flags: a level that some policy wins more often than the level two before it by more
// than FlagPoints points, and a level where the strongest policy fills the group (every formation slot
// flying at the finish) in at least half of its wins. Then per level: win rates, live planes over the
// flight (median and range per policy), rewards and coins, the share of attempts that took each ring,
// and a map of the level with the path of one won run (the strongest policy's first) drawn over it; the
// level's preview picture goes under the map when `previewer` (the tolvane executable; empty: this
// process when it is tolvane) can draw it, and is left out otherwise.
constexpr double FlagPoints = 15;
void WriteSweepReport(const std::filesystem::path& file, const std::vector<SweepRun>& runs,
                      const std::filesystem::path& levelsFolder, const std::filesystem::path& previewer = {});

} // namespace App::Sim
