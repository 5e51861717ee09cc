/*
 * Tallies the per-level lines of many sweep runs into a grid with one cell for each strength and
 * level, and prints that grid as text. The constructor does the whole tally and the other methods
 * only read it, working out rates and means from the stored sums when asked. It also picks the
 * strongest strength once; the group-filling flag, the count of filled levels and two extra
 * columns of the text rest on that choice. Levels count from zero in the cells and from one in the
 * text.
 */
#include "app/sim/SweepTable.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace App::Sim {

namespace {

std::string StrengthLabel(double policy) {
    return fmt::format("{}", policy);
}

std::string Percent(const SweepTable::Cell& cell) {
    // A dash means that no run played the level, which keeps it apart from 0%, a level played but
    // never won.
    return cell.played > 0 ? fmt::format("{:.0f}%", 100 * cell.WinRate()) : "-";
}

std::string Mean(double sum, int count) {
    return count > 0 ? fmt::format("{:.1f}", sum / count) : "-";
}

} // namespace

SweepTable::SweepTable(const std::vector<SweepRun>& runs, std::vector<double> policies,
                       std::vector<int> rewards, int groupSize)
    : _policies(std::move(policies)), _rewards(std::move(rewards)), _groupSize(groupSize) {
    _cells.assign(_policies.size(), std::vector<Cell>(_rewards.size()));
    for (size_t p = 0; p < _policies.size(); ++p) {
        if (_policies[p] > _policies[_strongest]) {
            _strongest = p;
        }
    }
    for (const SweepRun& run : runs) {
        // Strengths are matched by exact equality of doubles, so a run whose strength differs even
        // in the last bit is left out of the table.
        auto policy = std::find(_policies.begin(), _policies.end(), run.policy);
        if (policy == _policies.end()) {
            continue;
        }
        auto& row = _cells[size_t(policy - _policies.begin())];
        for (const nlohmann::json& line : run.levels) {
            double index = LineNumber(line, "index");
            // The range is checked while the index is still a double, because a negative value
            // must not reach the cast to size_t.
            if (index < 0 || index >= double(row.size())) {
                continue;
            }
            Cell& cell = row[size_t(index)];
            // Plays and coins also grow on a lost level, the sums below only on a won one. ToText
            // therefore divides coins by played, but planes and reward by won.
            ++cell.played;
            cell.coins += LineNumber(line, "coins");
            if (line.value("result", "") == "completed") {
                ++cell.won;
                double planes = LineNumber(line, "live_planes");
                cell.planes += planes;
                cell.reward += LineNumber(line, "reward");
                cell.full += planes >= _groupSize ? 1 : 0;
            }
        }
    }
}

std::vector<std::string> SweepTable::Flags(size_t level) const {
    std::vector<std::string> flags;
    if (level >= 2) {
        for (size_t p = 0; p < _policies.size(); ++p) {
            const Cell& now = _cells[p][level];
            const Cell& before = _cells[p][level - 2];
            if (now.played == 0 || before.played == 0) {
                continue;
            }
            double points = 100 * (now.WinRate() - before.WinRate());
            // The small margin absorbs rounding: 13 wins of 20 after 10 of 20 gives 100 * (0.65 -
            // 0.5), a hair above 15, and must not count as more than 15.
            if (points > EasierThanTwoBeforePoints + 1e-9) {
                // The cell compared is at index level - 2, which the text calls level - 1: index 4
                // is shown as level 5 and is compared with level 3.
                flags.push_back(fmt::format("won more often than level {} at strength {} (+{:.0f} points)",
                                            level - 1, StrengthLabel(_policies[p]), points));
            }
        }
    }
    if (!_policies.empty()) {
        const Cell& strong = _cells[_strongest][level];
        // At least half in whole numbers, measured against runs played and not wins: 3 of 6
        // passes, 3 of 7 does not. FilledLevels repeats this test, so change both together.
        if (strong.played > 0 && 2 * strong.full >= strong.played) {
            flags.push_back(fmt::format("strength {} fills the group ({}/{} runs)",
                                        StrengthLabel(_policies[_strongest]), strong.full, strong.played));
        }
    }
    return flags;
}

int SweepTable::FilledLevels(size_t from) const {
    int filled = 0;
    // Without strengths there are no rows in the grid, so the loop must not start.
    for (size_t level = from; level < levels() && !_policies.empty(); ++level) {
        const Cell& strong = _cells[_strongest][level];
        filled += strong.played > 0 && 2 * strong.full >= strong.played ? 1 : 0;
    }
    return filled;
}

std::string SweepTable::ToText(const std::string& heading) const {
    std::string text = heading + "\n";
    text += "won: wins of runs; planes and reward: means over the wins; full: wins with all " +
            std::to_string(_groupSize) + " planes; coins: the wallet after the level\n\n";
    std::string header = fmt::format("{:>5} {:>5}", "level", "base");
    for (size_t p = 0; p < _policies.size(); ++p) {
        std::string name = StrengthLabel(_policies[p]);
        header += fmt::format(" | {:>9} {:>6} {:>6}", "won@" + name, "planes", "reward");
        // The rows below add these two columns under the same condition and with the same widths;
        // the table stays aligned only while both agree.
        if (p == _strongest) {
            header += fmt::format(" {:>4} {:>7}", "full", "coins");
        }
    }
    text += header + " | flags\n";
    for (size_t level = 0; level < levels(); ++level) {
        std::string row = fmt::format("{:>5} {:>5}", level + 1, _rewards[level]);
        for (size_t p = 0; p < _policies.size(); ++p) {
            const Cell& cell = _cells[p][level];
            row += fmt::format(" | {:>9} {:>6} {:>6}", Percent(cell), Mean(cell.planes, cell.won),
                               Mean(cell.reward, cell.won));
            if (p == _strongest) {
                row += fmt::format(" {:>4} {:>7}",
                                   cell.played > 0 ? fmt::format("{}/{}", cell.full, cell.played) : "-",
                                   cell.played > 0 ? fmt::format("{:.0f}", cell.coins / cell.played) : "-");
            }
        }
        std::string flags;
        for (const std::string& flag : Flags(level)) {
            flags += (flags.empty() ? "" : "; ") + flag;
        }
        text += row + (flags.empty() ? " |\n" : " | " + flags + "\n");
    }
    // Totals per strength: levels won of levels played.
    text += "\n";
    for (size_t p = 0; p < _policies.size(); ++p) {
        int played = 0, won = 0;
        for (const Cell& cell : _cells[p]) {
            played += cell.played;
            won += cell.won;
        }
        text += fmt::format("strength {}: {} of {} levels won\n", StrengthLabel(_policies[p]), won, played);
    }
    return text;
}

} // namespace App::Sim
