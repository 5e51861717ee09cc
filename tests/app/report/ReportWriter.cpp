// Writes a balance report from `tolvane sim --json` outputs, as the sweep does from its runs:
//   tolvane_report_writer OUT.html LEVELS_FOLDER TOLVANE (SEED POLICY LINES_FILE)...
#include "app/sim/SweepReport.h"

#include <cstdio>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
    // Run arguments come in threes after the first four: argc 4 (no runs), 7 or 10 passes, 8 is
    // refused.
    if (argc < 4 || (argc - 4) % 3 != 0) {
        std::fprintf(stderr, "usage: %s OUT.html LEVELS_FOLDER TOLVANE (SEED POLICY LINES_FILE)...\n",
                     argv[0]);
        return 2;
    }
    std::vector<App::Sim::SweepRun> runs;
    for (int i = 4; i + 2 < argc; i += 3) {
        App::Sim::SweepRun run;
        run.seed = uint32_t(std::stoul(argv[i]));
        run.policy = std::stod(argv[i + 1]);
        std::ifstream lines(argv[i + 2]);
        for (std::string line; std::getline(lines, line);) {
            auto parsed = nlohmann::json::parse(line);
            // A line without a "summary" key counts as a level. If several lines are summaries,
            // the last one is kept.
            if (parsed.value("summary", false)) {
                run.summary = parsed;
                run.finished = true;
            } else {
                run.levels.push_back(parsed);
            }
        }
        // A run cut short keeps the levels read so far and still goes into the report, marked with
        // this error.
        if (!run.finished) {
            run.error = "no summary line";
        }
        runs.push_back(std::move(run));
    }
    // A report that cannot be written exits with 1, which tells it apart from the 2 of a wrong
    // command line.
    try {
        App::Sim::WriteSweepReport(argv[1], runs, argv[2], argv[3]);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
