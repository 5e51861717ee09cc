#include "app/sim/LevelResult.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using App::Sim::LevelResult;
using App::Sim::SimSummary;

namespace {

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
    return result;
}

TEST(LevelResultJson, OneLineWithTheFieldsInOrder) {
    EXPECT_EQ(Completed().ToJson(),
              R"({"level": 13, "index": 2, "result": "completed", "live_planes": 37, "logical_count": 41, )"
              R"("reward": 27, "coins": 540, "sim_seconds": 31.20, "wall_ms": 140, "group_offscreen_frames": 0, )"
              R"("group_hidden_frames": 0})");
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
    LevelResult won = Completed();
    won.coins = "567";
    summary.Add(failed);
    summary.Add(won);
    EXPECT_DOUBLE_EQ(summary.SpeedUp(), 40.0 / 0.2);
    EXPECT_EQ(summary.ToJson(),
              R"({"summary": true, "levels": 2, "completed": 1, "failed": 1, "coins": 567, )"
              R"("sim_seconds": 40.00, "wall_ms": 200, "speedup": 200.0})");
}

} // namespace
