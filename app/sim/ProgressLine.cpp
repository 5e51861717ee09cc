/*
 * Draws a progress line over itself on a terminal. The constructor keeps the stream only if it is
 * a terminal, and a null stream turns Update and Clear into no-ops. Other output to that terminal
 * should follow a Clear, or it lands on the drawn line.
 */
#include "app/sim/ProgressLine.h"

#include <cmath>
#include <fmt/format.h>
#include <unistd.h>

namespace App::Sim {

ProgressLine::ProgressLine(std::FILE* stream, std::string unit)
    : _stream(stream != nullptr && isatty(fileno(stream)) ? stream : nullptr), _unit(std::move(unit)),
      _start(std::chrono::steady_clock::now()), _lastDraw(_start) {}

ProgressLine::~ProgressLine() {
    Clear();
}

std::string ProgressLine::Format(int done, int total, const std::string& unit, double levelsPerSecond,
                                 double secondsLeft) {
    std::string left = "?";
    if (std::isfinite(secondsLeft) && secondsLeft >= 0) {
        // Rounded before the form is chosen, so 3599.6 s shows as 1:00:00, not 60:00.
        long long seconds = std::llround(secondsLeft);
        left = seconds >= 3600
                   ? fmt::format("{}:{:02}:{:02}", seconds / 3600, seconds / 60 % 60, seconds % 60)
                   : fmt::format("{}:{:02}", seconds / 60, seconds % 60);
    }
    double pace = std::isfinite(levelsPerSecond) ? levelsPerSecond : 0;
    return fmt::format("{}/{} {}, {:.1f} levels/s, {} left", done, total, unit, pace, left);
}

void ProgressLine::Update(int done, int total, int levels, int totalLevels, bool now) {
    if (_stream == nullptr) {
        return;
    }
    auto time = std::chrono::steady_clock::now();
    // With nothing on screen, at first or after Clear, the line is drawn without waiting.
    if (!now && _drawn && std::chrono::duration<double>(time - _lastDraw).count() < RedrawSeconds) {
        return;
    }
    double elapsed = std::chrono::duration<double>(time - _start).count();
    double pace = elapsed > 0 ? levels / elapsed : 0;
    // 20 of 80 levels in 10 s is 2 a second, so 30 s are left; NAN makes Format print "?".
    double left = levels > 0 && pace > 0 ? (totalLevels - levels) / pace : NAN;
    // Back to the line's start and clear it: a shorter line leaves nothing of the longer one before.
    std::fprintf(_stream, "\r%s\x1b[K", Format(done, total, _unit, pace, left).c_str());
    std::fflush(_stream);
    _lastDraw = time;
    _drawn = true;
}

void ProgressLine::Clear() {
    if (_stream != nullptr && _drawn) {
        std::fprintf(_stream, "\r\x1b[K");
        std::fflush(_stream);
        // Makes a second Clear, such as the destructor's, do nothing.
        _drawn = false;
    }
}

} // namespace App::Sim
