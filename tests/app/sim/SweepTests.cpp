/*
 * Checks the table of wins behind a sweep, the parsing of its seed and strength options, and the
 * progress line. The table tests make up runs with one JSON object per level and give them to
 * SweepTable along with the strengths and the plane count of a full group, 55. The counts, flags
 * and text read from the table are then compared with wins worked out by hand. The option and
 * progress tests call static functions on plain values, and the last one also shows the line
 * staying silent on a file.
 */
#include "app/sim/ProgressLine.h"
#include "app/sim/Sweep.h"
#include "app/sim/SweepTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

using App::Sim::ProgressLine;
using App::Sim::SweepOptions;
using App::Sim::SweepRun;
using App::Sim::SweepTable;
using nlohmann::json;

namespace {

// One run of `policy` whose level i ends as `won[i]` says, with `planes` live planes on a win.
SweepRun OneRun(uint32_t seed, double policy, const std::vector<bool>& won, int planes = 10) {
    // The values are matched to the members of SweepRun by position, so reordering those members
    // means changing this line too. The run starts without levels and counts as finished.
    SweepRun run{seed, policy, {}, json::object(), true, ""};
    int coins = 0;
    for (size_t i = 0; i < won.size(); ++i) {
        // Coins are a balance carried from level to level: a win, a loss and a win give 20, 20 and
        // 40.
        coins += won[i] ? 20 : 0;
        run.levels.push_back({{"level", i + 1},
                              {"index", i},
                              {"result", won[i] ? "completed" : "failed"},
                              {"live_planes", won[i] ? planes : 0},
                              {"reward", won[i] ? 20 : 0},
                              {"coins", coins}});
    }
    return run;
}

// 20 runs of `policy` with `wins[i]` of them winning level i.
std::vector<SweepRun> ManyRuns(double policy, const std::vector<int>& wins, int planes = 10) {
    std::vector<SweepRun> runs;
    for (int seed = 0; seed < 20; ++seed) {
        std::vector<bool> won;
        for (int count : wins) {
            // Seeds below the count win. With 13, seeds 0 to 12 win and 13 to 19 lose, which is
            // exactly 65 %, so a count has to lie between 0 and 20.
            won.push_back(seed < count);
        }
        runs.push_back(OneRun(uint32_t(seed), policy, won, planes));
    }
    return runs;
}

TEST(SweepTable, CountsEachLevelsRunsWinsAndTheirMeans) {
    std::vector<SweepRun> runs{OneRun(1, 1, {true, true}, 55), OneRun(2, 1, {true, false}, 30),
                               OneRun(1, 0.3, {false})};
    runs.back().finished = false; // a run that stopped short counts for the levels it played
    SweepTable table(runs, {1, 0.3}, {20, 25}, 55);
    // At takes the strength's place in the list given to the table, then the level's index. At(1,
    // 1) is strength 0.3 on level 2, which its one run never reached, hence 0 played there.
    EXPECT_EQ(table.At(0, 0).played, 2);
    EXPECT_EQ(table.At(0, 0).won, 2);
    EXPECT_EQ(table.At(0, 0).full, 1); // 55 and 30 planes
    EXPECT_EQ(table.At(0, 1).full, 1); // seed 2 lost level 2
    EXPECT_DOUBLE_EQ(table.At(0, 1).WinRate(), 0.5);
    // Despite the mean in the test's name, planes holds the sum, 85.
    EXPECT_DOUBLE_EQ(table.At(0, 0).planes, 55 + 30);
    EXPECT_EQ(table.At(1, 0).played, 1);
    EXPECT_EQ(table.At(1, 1).played, 0);
    std::string text = table.ToText("heading");
    EXPECT_NE(text.find("strength 1: 3 of 4 levels won"), std::string::npos) << text;
    EXPECT_NE(text.find("strength 0.3: 0 of 1 levels won"), std::string::npos) << text;
}

TEST(SweepTable, FlagsALevelWonMoreOftenThanTheOneTwoBeforeByMoreThanFifteenPoints) {
    const struct {
        int before, now; // wins of 20 runs
        bool flagged;
    } cases[] = {{10, 13, false}, {10, 14, true}, {0, 20, true}, {20, 0, false}, {15, 18, false}};
    for (const auto& c : cases) {
        // The level between is won in all 20 runs, so a comparison with the direct neighbour would
        // give different flags. From 10 to 13 wins is 50 % to 65 %, exactly 15 points, and must
        // not flag; 14 wins make 20 points and must. In doubles 0.65 - 0.5 lands just above 0.15,
        // so a bare comparison with 0.15 would flag the first case wrongly.
        SweepTable table(ManyRuns(0.7, {c.before, 20, c.now}), {0.7}, {20, 20, 20}, 55);
        auto flags = table.Flags(2);
        EXPECT_EQ(flags.size(), c.flagged ? 1u : 0u) << c.before << " then " << c.now;
        if (c.flagged && !flags.empty()) {
            // rfind from position 0 tests how the text starts and leaves the rest of the message
            // free.
            EXPECT_EQ(flags[0].rfind("won more often than level 1 at strength 0.7", 0), 0u) << flags[0];
        }
        EXPECT_TRUE(table.Flags(1).empty()); // nothing two before the second level
    }
}

TEST(SweepTable, FlagsALevelWhereTheStrongestBotMostlyFillsTheGroup) {
    std::vector<SweepRun> runs{OneRun(1, 1, {true, true}, 55), OneRun(2, 1, {true, true}, 30),
                               OneRun(3, 1, {true, true}, 55), OneRun(4, 1, {true, true}, 55),
                               OneRun(1, 0.5, {true, true}, 55)};
    // The wins on level 1 at strength 1 now have 55, 54, 40 and 50 planes, so 54 shows that one
    // plane short is not full.
    runs[1].levels[0]["live_planes"] = 54;
    runs[2].levels[0]["live_planes"] = 40;
    runs[3].levels[0]["live_planes"] = 50;
    // The strongest bot comes second in this list, so the table has to find it by value and not by
    // its place.
    SweepTable table(runs, {0.5, 1}, {20, 20}, 55);
    EXPECT_TRUE(table.Flags(0).empty()); // 1 of 4 wins full at strength 1; strength 0.5's full win is not its
    runs[1].levels[0]["live_planes"] = 55;
    SweepTable more(runs, {0.5, 1}, {20, 20}, 55);
    ASSERT_EQ(more.Flags(0).size(), 1u);
    EXPECT_EQ(more.Flags(0)[0], "strength 1 fills the group (2/4 runs)"); // half of them flags
    EXPECT_EQ(more.FilledLevels(0), 2);
    EXPECT_EQ(more.FilledLevels(1), 1);
}

TEST(SweepOptions, SeedsAndStrengthsAsDesignersWriteThem) {
    uint32_t first = 0, last = 0;
    SweepOptions::ParseSeeds("1-8", first, last);
    EXPECT_EQ(first, 1u);
    EXPECT_EQ(last, 8u);
    SweepOptions::ParseSeeds("5", first, last);
    EXPECT_EQ(first, 5u);
    EXPECT_EQ(last, 5u);
    // Some of these are refused for their value, not their form: 8-1 runs backwards, 99999999999
    // does not fit in 32 bits, and 0-20000 is well formed and in order but still refused.
    for (const char* bad : {"", "8-1", "a-b", "1-", "-3", "1-2-3", "1..8", "99999999999", "0-20000"}) {
        EXPECT_THROW(SweepOptions::ParseSeeds(bad, first, last), std::invalid_argument) << bad;
    }
    EXPECT_EQ(SweepOptions::ParsePolicies("1,0.7,0.5,0.3"), (std::vector<double>{1, 0.7, 0.5, 0.3}));
    EXPECT_EQ(SweepOptions::ParsePolicies("0"), std::vector<double>{0});
    // A plain number parser such as strtod would accept nan and stop at the x in 0.5x, so both
    // need a check of their own. A repeated strength is refused as well.
    for (const char* bad : {"", "1.5", "-0.1", "1,,0", "1,", "0.7,0.7", "x", "nan", "0.5x"}) {
        EXPECT_THROW(SweepOptions::ParsePolicies(bad), std::invalid_argument) << bad;
    }
}

TEST(ProgressLine, SaysWorkDoneThePaceAndTheTimeLeft) {
    // The last argument is the time left in seconds: 65 becomes 1:05, and 3725 becomes 1:02:05
    // once there are hours. NAN stands for a time not yet known and prints as a question mark.
    EXPECT_EQ(ProgressLine::Format(12, 32, "runs", 84.04, 65), "12/32 runs, 84.0 levels/s, 1:05 left");
    EXPECT_EQ(ProgressLine::Format(0, 20, "levels", 0, NAN), "0/20 levels, 0.0 levels/s, ? left");
    EXPECT_EQ(ProgressLine::Format(1, 2, "runs", 1, 3725), "1/2 runs, 1.0 levels/s, 1:02:05 left");
    // Only a terminal gets the line: a pipe or a file stays empty.
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    {
        // The inner scope destroys the line before the file position is read, so output from the
        // destructor would be noticed too.
        ProgressLine line(file, "levels");
        EXPECT_FALSE(line.shown());
        line.Update(1, 2, 1, 2, true);
        line.Clear();
    }
    EXPECT_EQ(std::ftell(file), 0);
    std::fclose(file);
}

} // namespace
