#pragma once

#include "content/flight/LevelDescription.h"
#include "content/flight/LevelFileError.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Content::Flight {

// Reads one level file (JSON, see assets/Levels/README.md) into a checked description. Anything that
// would make the level unplayable or silently different from what its designer wrote is rejected with
// a LevelFileError: missing or unknown fields, wrong types, values out of range, unknown kinds, a
// Divide by 0, a path that does not run forward, parts placed on top of each other.
class LevelFile {
public:
    // Height the carrier climbs to when the level starts: the default height of everything placed.
    static constexpr float FlightHeight = 27;
    // The carrier's side range (MovementController's side limits): rings and hazards are placed within
    // it, with room for a ring's half width on either side.
    static constexpr float SideRange = 10;
    static constexpr float LaneLimit = 12;
    // Nothing is placed closer to the start than this: the carrier is still climbing.
    static constexpr float StartClearance = 30;

    // The level, or its first problem as a LevelFileError.
    static LevelDescription Parse(const std::string& fileName, std::string_view text);
    // `file` read and parsed; the error names the file by its name.
    static LevelDescription Read(const std::filesystem::path& file);

    // Every problem of the file, in document order, each as Parse would report it first; empty when the
    // level reads. A value with a problem is skipped, and so are the checks that rest on it (a ring with
    // an unreadable x is not checked against the finish nor against the other rings).
    static std::vector<LevelFileError> Check(const std::string& fileName, std::string_view text);
    static std::vector<LevelFileError> CheckFile(const std::filesystem::path& file);
};

} // namespace Content::Flight
