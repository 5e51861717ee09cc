/*
 * Checks the HTML report of a sweep by writing it into a temporary folder and searching the page's
 * text. The fixture lays out four small level files and builds runs from hand-made JSON lines;
 * Write passes both to the report writer and reads the page back. One test covers the flags, the
 * win rates and the section of each level. The other covers a run that stopped, a level index with
 * no file behind it and an output folder that does not exist.
 */
#include "app/sim/SweepReport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

using App::Sim::SweepRun;
using json = nlohmann::json;
namespace fs = std::filesystem;

namespace {

class SweepReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp needs the six trailing X characters and replaces them in place, so the pattern
        // is a mutable string and afterwards holds the real folder name. Tests running at the same
        // time get separate folders.
        std::string pattern = (fs::temp_directory_path() / "tolvane-report-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        _root = pattern;
        fs::create_directory(_root / "Levels");
        for (int i = 1; i <= 4; ++i) {
            std::ofstream(_root / "Levels" / ("Level_0" + std::to_string(i) + ".json"))
                << R"({"reward": 20, "path": {"points": [{"x": 0}, {"x": 400}], "finish": {"x": 760}},
                      "rings": [{"type": "Add", "value": 2, "x": 150, "z": 0},
                                {"type": "Multiply", "value": 2, "x": 300, "z": 8}],
                      "obstacles": [{"kind": "car", "x": 500, "z": 0, "route": [[0, -6], [0, 6]]}]})";
        }
        // The writer has to pass over this file, so that indices 0 to 3 still stand for Level_01
        // to Level_04.
        std::ofstream(_root / "Levels" / "sweep.txt") << "the sweep's last output, not a level\n";
    }
    void TearDown() override { fs::remove_all(_root); }

    // One attempt at a level, as a JSON object. A win pays 20 plus a fifth of the live planes in
    // whole numbers, so 9 planes pay 21 and 55 pay 31; a loss pays 0.
    static json Line(int index, bool won, int live) {
        json line = {{"level", index + 1},
                     {"index", index},
                     {"result", won ? "completed" : "failed"},
                     {"live_planes", live},
                     {"reward", won ? 20 + live / 5 : 0},
                     {"coins", 100}};
        line["timeline"] = json::array({{0.0, 1}, {0.5, 3}, {1.2, live}});
        line["path"] = json::array({{1.0, 0.0}, {26.0, 2.5}, {61.0, 4.0}});
        // With a single row, double braces could be taken for the row itself, so the inner array
        // is spelled out to keep the list of lists.
        line["rings"] = json::array({json::array({0.4, 1, "Multiply", 2})});
        return line;
    }

    static SweepRun Run(uint32_t seed, double policy, std::vector<json> levels) {
        SweepRun run;
        run.seed = seed;
        run.policy = policy;
        run.levels = std::move(levels);
        run.finished = true;
        return run;
    }

    std::string Write(const std::vector<SweepRun>& runs) {
        // The last path leads to nothing, so the report has to be written without a renderer; the
        // picture count of 0 in the first test depends on that.
        App::Sim::WriteSweepReport(_root / "report.html", runs, _root / "Levels", _root / "no-such-tolvane");
        std::ifstream in(_root / "report.html");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // The flags cell of the summary row of level `index`.
    static std::string Flags(const std::string& html, int index) {
        std::smatch row;
        // The closing quote after the index keeps level-1 from matching level-10. The dot does not
        // match a line break, so this works while a summary row stays on one line.
        std::regex pattern("<tr><td><a href=\"#level-" + std::to_string(index) +
                           "\">[^<]*</a></td>.*?<td class=\"flags\">(.*?)</td></tr>");
        // A missing row gives "(no row)", which keeps it apart from a row whose flags cell is
        // empty.
        return std::regex_search(html, row, pattern) ? row[1].str() : "(no row)";
    }

    fs::path _root;
};

// Win rates count attempts over all runs of a policy, retries included. Level 4 at policy 0.5 has
// one win in the first run, then a loss and two wins in the second: 3 of 4, or 75 %.
TEST_F(SweepReportTest, TheSummaryFlagsJumpsInWinRateAndAFullGroup) {
    // Policy 0.5: 67 %, 67 %, 100 % (33 points over level 1), 75 % (8 over level 2: no flag).
    // Policy 1 wins all; full groups on level 4 in both wins, on level 3 in one of three.
    std::vector<SweepRun> runs = {
        Run(1, 0.5,
            {Line(0, true, 5), Line(1, false, 0), Line(1, true, 4), Line(2, true, 8), Line(3, true, 9)}),
        Run(2, 0.5,
            {Line(0, false, 0), Line(0, true, 3), Line(1, true, 4), Line(2, true, 8), Line(3, false, 0),
             Line(3, true, 7), Line(3, true, 9)}),
        Run(1, 1, {Line(0, true, 20), Line(1, true, 30), Line(2, true, 55), Line(3, true, 55)}),
        Run(2, 1,
            {Line(0, true, 20), Line(1, true, 30), Line(2, true, 40), Line(2, true, 41), Line(3, true, 55)}),
    };
    const std::string html = Write(runs);
    EXPECT_EQ(Flags(html, 0), "");
    EXPECT_EQ(Flags(html, 1), "");
    EXPECT_EQ(Flags(html, 2), "policy 0.5: won 33 points more often than Level_01.json");
    EXPECT_EQ(Flags(html, 3), "policy 1 fills the group (55 planes) in 2 of 2 wins");
    // Win rates per policy, strongest first, and a section with charts and a map per level.
    EXPECT_NE(html.find("<th>won, policy 1</th><th>won, policy 0.5</th>"), std::string::npos);
    // This pair can come from level 4 alone: at policy 0.5 levels 1 and 2 stand at 67 % and level
    // 3 at 100 %.
    EXPECT_NE(html.find("<td>100 %</td><td>75 %</td>"), std::string::npos);
    for (int index = 0; index < 4; ++index) {
        EXPECT_NE(html.find("id=\"level-" + std::to_string(index) + "\""), std::string::npos) << index;
    }
    auto count = [&](const std::string& what) {
        size_t n = 0;
        for (size_t at = html.find(what); at != std::string::npos; at = html.find(what, at + 1)) {
            ++n;
        }
        return n;
    };
    // Four maps, four flown paths and four obstacle routes for four levels, although the runs hold
    // 21 attempts: the maps do not draw a path for every attempt.
    EXPECT_EQ(count("<svg class=\"map\""), 4u);
    EXPECT_EQ(count("class=\"flown\""), 4u);
    EXPECT_EQ(count("class=\"obstacle route\""), 4u);
    // The strongest policy took the multiply ring on every attempt; without a renderer, no picture.
    EXPECT_NE(html.find("100 %</td></tr></table></figure>"), std::string::npos);
    EXPECT_EQ(count("data:image/png"), 0u);
}

TEST_F(SweepReportTest, RunsThatStoppedAndLevelsWithoutAFileAreNamed) {
    // Index 9 lies past the four level files, so its row has no file to name.
    SweepRun stopped = Run(3, 0.7, {Line(0, true, 5), Line(9, false, 0)});
    stopped.finished = false;
    stopped.error = "timed out <in level 10>";
    const std::string html = Write({stopped});
    EXPECT_NE(html.find("seed 3, policy 0.7: timed out &lt;in level 10&gt;"), std::string::npos);
    EXPECT_NE(html.find("no level file at this place"), std::string::npos);
    // The writer does not create the missing folder; it must throw, so that a lost report does not
    // pass for a written one.
    EXPECT_THROW(App::Sim::WriteSweepReport(_root / "missing" / "report.html", {stopped}, _root / "Levels"),
                 std::runtime_error);
}

} // namespace
