#pragma once

#include "app/sim/SweepReport.h"

#include <string>
#include <vector>

namespace App::Sim {

// What a sweep measured, per bot strength and level. Each run plays every level once (a lost level is
// left for the next one), so a level's win rate is the share of its runs that won it at the first and
// only attempt.
class SweepTable {
public:
    // A level won more often than the one two before it by more than this many points is flagged.
    static constexpr double EasierThanTwoBeforePoints = 15;

    struct Cell {
        int played = 0;
        int won = 0;
        int full = 0;      // wins that ended with the whole group flying
        double planes = 0; // live planes at the finish, summed over the wins
        double reward = 0; // coins paid, summed over the wins
        double coins = 0;  // the wallet after the level, summed over the runs that played it
        double WinRate() const { return played > 0 ? double(won) / played : 0; }
    };

    // `rewards`: the levels' base rewards in play order (their count is the number of levels).
    SweepTable(const std::vector<SweepRun>& runs, std::vector<double> policies, std::vector<int> rewards,
               int groupSize);

    const Cell& At(size_t policy, size_t level) const { return _cells[policy][level]; }
    size_t levels() const { return _rewards.size(); }
    const std::vector<double>& policies() const { return _policies; }

    // Flags of one level: "easier than 3 at 0.7 (+25)" and "strong bot fills the group (6/8)".
    std::vector<std::string> Flags(size_t level) const;
    // Levels whose strongest bot ends with the whole group in at least half its runs.
    int FilledLevels(size_t from) const;

    // The table as designers read it: one row per level, a block of columns per strength, the flags last.
    std::string ToText(const std::string& heading) const;

private:
    std::vector<double> _policies;
    std::vector<int> _rewards;
    int _groupSize;
    size_t _strongest = 0;
    std::vector<std::vector<Cell>> _cells; // [policy][level]
};

} // namespace App::Sim
