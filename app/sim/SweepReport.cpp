#include "app/sim/SweepReport.h"

#include <fstream>
#include <stdexcept>

namespace App::Sim {

// A first page: a table of the runs. The charts and level maps come with the report's own work.
void WriteSweepReport(const std::filesystem::path& file, const std::vector<SweepRun>& runs,
                      const std::filesystem::path& /*levelsFolder*/) {
    std::ofstream out(file, std::ios::trunc);
    if (!out) {
        throw std::runtime_error("cannot write " + file.string());
    }
    out << "<!doctype html><html><head><meta charset=\"utf-8\"><title>Tolvane balance report</title></head>"
           "<body><h1>Balance report</h1><table><tr><th>seed</th><th>policy</th><th>levels</th></tr>";
    for (const auto& run : runs) {
        out << "<tr><td>" << run.seed << "</td><td>" << run.policy << "</td><td>" << run.levels.size()
            << "</td></tr>";
    }
    out << "</table></body></html>\n";
    if (!out.flush()) {
        throw std::runtime_error("cannot write " + file.string());
    }
}

} // namespace App::Sim
