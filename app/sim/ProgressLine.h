#pragma once

#include <chrono>
#include <cstdio>
#include <string>

namespace App::Sim {

// One line of progress on a terminal, redrawn in place: work done of all, levels per second and the time
// left. It draws only on a stream that is a terminal, so logs written to a file and JSON read by scripts
// never see it.
class ProgressLine {
public:
    // Seconds between redraws.
    static constexpr double RedrawSeconds = 0.25;

    // `unit` names what is counted ("levels", "runs"). Draws on `stream` only when it is a terminal.
    ProgressLine(std::FILE* stream, std::string unit);
    ~ProgressLine();
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    bool shown() const { return _stream != nullptr; }

    // `done` of `total` units; `levels` played so far of `totalLevels` (the pace and the time left are
    // worked out from levels, so that long runs count for what they hold). Redraws at most every
    // RedrawSeconds unless `now` is set.
    void Update(int done, int total, int levels, int totalLevels, bool now = false);
    // Takes the line off the screen.
    void Clear();

    // "12/32 runs, 84.0 levels/s, 1:05 left"; the time left is "?" before the first level.
    static std::string Format(int done, int total, const std::string& unit, double levelsPerSecond,
                              double secondsLeft);

private:
    std::FILE* _stream;
    std::string _unit;
    std::chrono::steady_clock::time_point _start;
    std::chrono::steady_clock::time_point _lastDraw;
    bool _drawn = false;
};

} // namespace App::Sim
