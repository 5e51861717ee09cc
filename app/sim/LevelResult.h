#pragma once

#include <string>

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
    // Frames from the start tap to the result window on which the flying planes were all outside the
    // camera's view, and on which scenery stood between the camera and the group.
    int groupOffscreenFrames = 0;
    int groupHiddenFrames = 0;

    // {"level": 13, "index": 2, "result": "completed", "live_planes": 37, "logical_count": 41,
    //  "reward": 27, "coins": 540, "sim_seconds": 31.2, "wall_ms": 140, "group_offscreen_frames": 0,
    //  "group_hidden_frames": 0}, on one line.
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

    void Add(const LevelResult& result);
    // Simulated seconds per real second.
    double SpeedUp() const;
    // {"summary": true, "levels": 2, "completed": 2, "failed": 0, "coins": 580, "sim_seconds": 62.4,
    //  "wall_ms": 290, "speedup": 215.2}
    std::string ToJson() const;
    std::string ToText() const;
};

} // namespace App::Sim
