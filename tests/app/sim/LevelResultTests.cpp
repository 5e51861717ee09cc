/*
 * Checks the one-line JSON text that a level's result and a sweep's totals turn into, and the
 * speed ratios taken from those totals. The level tests start from one completed result, change
 * the fields under test and compare the exact text or the values parsed back from it. The summary
 * test adds two results, so its expected numbers are sums over both, apart from the coin balance.
 */
#include "app/sim/LevelResult.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using App::Sim::LevelResult;
using App::Sim::SimSummary;

namespace {

// The wall times carry fractions so that rounding shows: 140.4 prints as 140, 50.2 as 50 and their
// difference, 90.2, as a game_wall_ms of 90. Reward and coins are strings here but print as bare
// numbers.
LevelResult Completed() {
    LevelResult result;
    result.level = 13;
    result.index = 2;
    result.result = "completed";
    result.livePlanes = 37;
    result.logicalCount = 41;
    result.reward = "27";
    result.coins = "540";
    result.simSeconds = 31.2;
    result.wallMs = 140.4;
    result.botWallMs = 50.2;
    return result;
}

TEST(LevelResultJson, OneLineWithTheFieldsInOrder) {
    EXPECT_EQ(Completed().ToJson(),
              R"({"level": 13, "index": 2, "result": "completed", "live_planes": 37, "logical_count": 41, )"
              R"("reward": 27, "coins": 540, "sim_seconds": 31.20, "wall_ms": 140, "game_wall_ms": 90, )"
              R"("bot_wall_ms": 50, "group_offscreen_frames": 0, "group_hidden_frames": 0})");
}

TEST(LevelResultJson, AFlightAddsItsTrackAfterTheFields) {
    LevelResult flown = Completed();
    // The first two values of an entry go to the timeline, the last two to the path. Rounding
    // shows in both: 0.73 becomes 0.7 and -4.456 becomes -4.46. JSON has no NaN, so that offset
    // must come out as 0.00.
    flown.track = {{0, 1, 1.04f, 0}, {0.5, 3, 26.0f, -4.456f}, {0.73, 0, 37.5f, std::nanf("")}};
    flown.ringsTaken = {{0.42, 3, "Multiply", 2}};
    EXPECT_EQ(
        flown.ToJson(),
        R"({"level": 13, "index": 2, "result": "completed", "live_planes": 37, "logical_count": 41, )"
        R"("reward": 27, "coins": 540, "sim_seconds": 31.20, "wall_ms": 140, "game_wall_ms": 90, )"
        R"("bot_wall_ms": 50, "group_offscreen_frames": 0, "group_hidden_frames": 0, "timeline": [[0.0,1],[0.5,3],[0.7,0]], "path": [[1.0,0.00],[26.0,-4.46],[37.5,0.00]], )"
        R"("rings": [[0.42,3,"Multiply",2]]})");
    EXPECT_EQ(nlohmann::json::parse(flown.ToJson())["path"].size(), 3u);
}

TEST(LevelResultJson, StaysValidJsonForAnyContent) {
    LevelResult odd = Completed();
    odd.result = "say \"hi\"\n";
    odd.coins = "123456789012345678901234567890"; // balances have no upper bound
    odd.reward = "not a number";
    odd.logicalCount = -7; // a subtract ring can take the count below zero
    odd.simSeconds = std::numeric_limits<double>::infinity();
    auto line = odd.ToJson();
    EXPECT_EQ(line.find('\n'), std::string::npos);
    auto parsed = nlohmann::json::parse(line);
    EXPECT_EQ(parsed["result"], "say \"hi\"\n");
    // Searched in the raw text, because the parser would turn a number this long into a double and
    // lose digits.
    EXPECT_NE(line.find(R"("coins": 123456789012345678901234567890,)"), std::string::npos);
    EXPECT_EQ(parsed["reward"], 0);
    EXPECT_EQ(parsed["logical_count"], -7);
    EXPECT_EQ(parsed["sim_seconds"], 0);
}

TEST(SimSummaryJson, TotalsAndTheRatioOfSimulatedToWallTime) {
    SimSummary summary;
    EXPECT_EQ(summary.SpeedUp(), 0); // nothing played yet: no division by zero
    LevelResult failed = Completed();
    failed.result = "failed";
    failed.coins = "540";
    failed.simSeconds = 8.8;
    failed.wallMs = 59.6;
    failed.botWallMs = 19.8;
    LevelResult won = Completed();
    // The summary must report 567, not the sum 1107, since coins is a running balance.
    won.coins = "567";
    summary.Add(failed);
    summary.Add(won);
    // 8.8 + 31.2 simulated seconds over 59.6 + 140.4 ms of wall time.
    EXPECT_DOUBLE_EQ(summary.SpeedUp(), 40.0 / 0.2);
    // The game's own share: the simulated player's 70 ms of the 200 left out.
    EXPECT_DOUBLE_EQ(summary.GameSpeedUp(), 40.0 / 0.13);
    EXPECT_EQ(summary.ToJson(),
              R"({"summary": true, "levels": 2, "completed": 1, "failed": 1, "coins": 567, )"
              R"("sim_seconds": 40.00, "wall_ms": 200, "speedup": 200.0, "game_wall_ms": 130, )"
              R"("bot_wall_ms": 70, "game_speedup": 307.7})");
}

} // namespace
