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

// Writes the designers' balance report of a sweep: one self-contained HTML page with inline SVG charts.
// `levelsFolder` holds the level files the runs played (for the maps). Throws std::runtime_error when the
// file cannot be written.
void WriteSweepReport(const std::filesystem::path& file, const std::vector<SweepRun>& runs,
                      const std::filesystem::path& levelsFolder);

} // namespace App::Sim
