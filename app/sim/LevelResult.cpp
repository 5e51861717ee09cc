/*
 * Turns the outcome of each level, and the totals of a run, into one line of JSON or of plain
 * text. SimSummary::Add folds each LevelResult into the totals, and the speed-ups are worked out
 * from those only when asked for. Amounts, seconds and milliseconds pass through small helpers
 * first, because JSON has no way to write NaN or infinity.
 */
#include "app/sim/LevelResult.h"

#include <cmath>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace App::Sim {

namespace {

// Amounts are decimal digits already; anything else would break the line, so it becomes 0.
const std::string& Digits(const std::string& amount) {
    // Static because the function returns a reference; otherwise that reference is to the
    // argument, which must outlive its use.
    static const std::string zero = "0";
    if (amount.empty()) {
        return zero;
    }
    for (size_t i = amount[0] == '-' ? 1 : 0; i < amount.size(); ++i) {
        if (amount[i] < '0' || amount[i] > '9') {
            return zero;
        }
    }
    // A lone "-" gets through the loop, which starts after the sign, so it is caught here: "-12"
    // is kept, "-" and "1.5" give "0".
    return amount.size() == 1 && amount[0] == '-' ? zero : amount;
}

std::string Seconds(double seconds) {
    return fmt::format("{:.2f}", std::isfinite(seconds) ? seconds : 0.0);
}

// Each value is rounded on its own, halves away from zero, so printed parts may not add up: 10 ms
// with 4.5 for the bot prints as 10, 6 and 5.
long long Milliseconds(double ms) {
    return std::isfinite(ms) ? std::llround(ms) : 0;
}

} // namespace

std::string LevelResult::ToJson() const {
    // Doubled braces print as single ones. The object is left open here so that the optional
    // arrays can follow; the return adds the closing brace.
    std::string line =
        fmt::format(R"({{"level": {}, "index": {}, "result": {}, "live_planes": {}, "logical_count": {}, )"
                    R"("reward": {}, "coins": {}, "sim_seconds": {}, "wall_ms": {}, "game_wall_ms": {}, )"
                    R"("bot_wall_ms": {}, "group_offscreen_frames": {}, "group_hidden_frames": {})",
                    level, index, nlohmann::json(result).dump(), livePlanes, logicalCount, Digits(reward),
                    Digits(coins), Seconds(simSeconds), Milliseconds(wallMs), Milliseconds(gameWallMs()),
                    Milliseconds(botWallMs), groupOffscreenFrames, groupHiddenFrames);
    auto finite = [](double value) { return std::isfinite(value) ? value : 0.0; };
    if (!track.empty()) {
        std::string timeline, path;
        for (const Sample& sample : track) {
            // Chosen before timeline grows and used for both lists, which therefore get their
            // separators at the same samples.
            const char* comma = timeline.empty() ? "" : ",";
            timeline += fmt::format("{}[{:.1f},{}]", comma, finite(sample.t), sample.live);
            path += fmt::format("{}[{:.1f},{:.2f}]", comma, finite(sample.x), finite(sample.z));
        }
        line += fmt::format(R"(, "timeline": [{}], "path": [{}])", timeline, path);
    }
    if (!ringsTaken.empty()) {
        std::string rings;
        for (const RingTaken& ring : ringsTaken) {
            rings += fmt::format("{}[{:.2f},{},{},{}]", rings.empty() ? "" : ",", finite(ring.t), ring.index,
                                 nlohmann::json(ring.type).dump(), ring.value);
        }
        line += fmt::format(R"(, "rings": [{}])", rings);
    }
    return line + "}";
}

std::string LevelResult::ToText() const {
    return fmt::format("Level {} (index {}): {}, {} planes ({} counted), reward {}, {} coins, {} s in {} ms",
                       level, index, result, livePlanes, logicalCount, Digits(reward), Digits(coins),
                       Seconds(simSeconds), Milliseconds(wallMs));
}

void SimSummary::Add(const LevelResult& result) {
    // Every result counts here, but one that is neither "completed" nor "failed", such as
    // "timeout", adds to neither count below.
    ++levels;
    completed += result.result == "completed" ? 1 : 0;
    failed += result.result == "failed" ? 1 : 0;
    // A balance, not an amount earned, so the latest replaces the one before; results must be
    // added in the order played.
    coins = result.coins;
    simSeconds += result.simSeconds;
    wallMs += result.wallMs;
    botWallMs += result.botWallMs;
}

double SimSummary::SpeedUp() const {
    return wallMs > 0 ? simSeconds / (wallMs / 1000) : 0;
}

double SimSummary::GameSpeedUp() const {
    // Zero or less, when the bot's time takes up all of the real time, gives a speed-up of 0. With
    // 30 s simulated in 200 ms, 50 of them the bot's, the result is 30 / 0.15 = 200.
    double gameMs = wallMs - botWallMs;
    return gameMs > 0 ? simSeconds / (gameMs / 1000) : 0;
}

std::string SimSummary::ToJson() const {
    return fmt::format(R"({{"summary": true, "levels": {}, "completed": {}, "failed": {}, "coins": {}, )"
                       R"("sim_seconds": {}, "wall_ms": {}, "speedup": {:.1f}, "game_wall_ms": {}, )"
                       R"("bot_wall_ms": {}, "game_speedup": {:.1f}}})",
                       levels, completed, failed, Digits(coins), Seconds(simSeconds), Milliseconds(wallMs),
                       SpeedUp(), Milliseconds(wallMs - botWallMs), Milliseconds(botWallMs), GameSpeedUp());
}

std::string SimSummary::ToText() const {
    return fmt::format(
        "{} levels: {} completed, {} failed; {} coins; {} s simulated in {} ms ({:.1f}x real time)", levels,
        completed, failed, Digits(coins), Seconds(simSeconds), Milliseconds(wallMs), SpeedUp());
}

} // namespace App::Sim
