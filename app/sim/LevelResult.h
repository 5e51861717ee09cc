#pragma once

#include <string>
#include <vector>

namespace App::Sim {

// One level as `tolvane sim` played it, from the flight scene's load to its reload.
struct LevelResult {
    int level = 0;            // the level number shown to the player, from 1
    int index = 0;            // its place in the level list
    std::string result;       // "completed", "failed" or "timeout"
    int livePlanes = 0;       // at the finish (or the failure)
    int logicalCount = 0;     // the ring counter's count at that moment
    std::string reward = "0"; // coins paid by the reward window (decimal; amounts are unbounded)
    std::string coins = "0";  // the wallet's balance when the level was left
    double simSeconds = 0;    // game time spent in the level
    double wallMs = 0;        // real time spent on it
    double botWallMs = 0;     // the part of it the simulated player spent (the rest is the game's)

    double gameWallMs() const { return wallMs - botWallMs; }

    // Frames from the start tap to the result window on which the flying planes were all outside the
    // camera's view, and on which scenery stood between the camera and the group.
    int groupOffscreenFrames = 0;
    int groupHiddenFrames = 0;

    // The flight as the balance report draws it (see FlightTrack); left out of the line while empty.
    struct Sample {
        double t = 0; // game seconds since the carrier began to fly
        int live = 0; // live planes
        float x = 0;  // the carrier's world x
        float z = 0;  // the side mount's world z
    };
    struct RingTaken {
        double t = 0;
        int index = 0; // in the level file's rings
        std::string type;
        int value = 0;
    };
    std::vector<Sample> track;
    std::vector<RingTaken> ringsTaken;

    // {"level": 13, "index": 2, "result": "completed", "live_planes": 37, "logical_count": 41,
    //  "reward": 27, "coins": 540, "sim_seconds": 31.2, "wall_ms": 140, "game_wall_ms": 90,
    //  "bot_wall_ms": 50, "group_offscreen_frames": 0, "group_hidden_frames": 0}, on one line; after a flight
    //  also "timeline": [[t, live], ...], "path": [[x, z],
    //  ...] (one entry per sample, the same instants) and "rings": [[t, index, "Add", 5], ...].
    std::string ToJson() const;
    // The same for a reader.
    std::string ToText() const;
};

// The totals of a run.
struct SimSummary {
    int levels = 0;
    int completed = 0;
    int failed = 0;
    std::string coins = "0";
    double simSeconds = 0;
    double wallMs = 0;
    double botWallMs = 0;

    void Add(const LevelResult& result);
    // Simulated seconds per real second.
    double SpeedUp() const;
    // The same over the game's own real time, the simulated player's left out.
    double GameSpeedUp() const;
    // {"summary": true, "levels": 2, "completed": 2, "failed": 0, "coins": 580, "sim_seconds": 62.4,
    //  "wall_ms": 290, "speedup": 215.2, "game_wall_ms": 180, "bot_wall_ms": 110, "game_speedup": 346.7}
    std::string ToJson() const;
    std::string ToText() const;
};

} // namespace App::Sim
