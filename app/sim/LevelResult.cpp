#include "app/sim/LevelResult.h"

#include <cmath>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace App::Sim {

namespace {

// Amounts are decimal digits already; anything else would break the line, so it becomes 0.
const std::string& Digits(const std::string& amount) {
    static const std::string zero = "0";
    if (amount.empty()) {
        return zero;
    }
    for (size_t i = amount[0] == '-' ? 1 : 0; i < amount.size(); ++i) {
        if (amount[i] < '0' || amount[i] > '9') {
            return zero;
        }
    }
    return amount.size() == 1 && amount[0] == '-' ? zero : amount;
}

std::string Seconds(double seconds) {
    return fmt::format("{:.2f}", std::isfinite(seconds) ? seconds : 0.0);
}

long long Milliseconds(double ms) {
    return std::isfinite(ms) ? std::llround(ms) : 0;
}

} // namespace

std::string LevelResult::ToJson() const {
    return fmt::format(R"({{"level": {}, "index": {}, "result": {}, "live_planes": {}, "logical_count": {}, )"
                       R"("reward": {}, "coins": {}, "sim_seconds": {}, "wall_ms": {}, )"
                       R"("group_offscreen_frames": {}, "group_hidden_frames": {}}})",
                       level, index, nlohmann::json(result).dump(), livePlanes, logicalCount, Digits(reward),
                       Digits(coins), Seconds(simSeconds), Milliseconds(wallMs), groupOffscreenFrames,
                       groupHiddenFrames);
}

std::string LevelResult::ToText() const {
    return fmt::format("Level {} (index {}): {}, {} planes ({} counted), reward {}, {} coins, {} s in {} ms",
                       level, index, result, livePlanes, logicalCount, Digits(reward), Digits(coins),
                       Seconds(simSeconds), Milliseconds(wallMs));
}

void SimSummary::Add(const LevelResult& result) {
    ++levels;
    completed += result.result == "completed" ? 1 : 0;
    failed += result.result == "failed" ? 1 : 0;
    coins = result.coins;
    simSeconds += result.simSeconds;
    wallMs += result.wallMs;
}

double SimSummary::SpeedUp() const {
    return wallMs > 0 ? simSeconds / (wallMs / 1000) : 0;
}

std::string SimSummary::ToJson() const {
    return fmt::format(R"({{"summary": true, "levels": {}, "completed": {}, "failed": {}, "coins": {}, )"
                       R"("sim_seconds": {}, "wall_ms": {}, "speedup": {:.1f}}})",
                       levels, completed, failed, Digits(coins), Seconds(simSeconds), Milliseconds(wallMs),
                       SpeedUp());
}

std::string SimSummary::ToText() const {
    return fmt::format(
        "{} levels: {} completed, {} failed; {} coins; {} s simulated in {} ms ({:.1f}x real time)", levels,
        completed, failed, Digits(coins), Seconds(simSeconds), Milliseconds(wallMs), SpeedUp());
}

} // namespace App::Sim
