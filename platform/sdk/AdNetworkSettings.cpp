/*
 * Reads simulated ad network settings from comma-separated key=value text and writes them back in
 * the same syntax. Parse starts from the defaults in the struct, cuts off one entry at a time and
 * passes each value to a helper that checks its form and range. The first bad entry throws, so a
 * caller gets a complete result or none.
 */
#include "platform/sdk/AdNetworkSettings.h"

#include "platform/engine/Exceptions.h"

#include <charconv>
#include <cmath>
#include <fmt/format.h>
#include <set>

namespace Platform::Sdk {

namespace {

constexpr double MaxSeconds = 3600;

// Strips spaces only; a tab stays in the text and makes a number fail to parse. The result is a
// view into the caller's text.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    return text;
}

double Number(std::string_view key, std::string_view value) {
    double number = 0;
    auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    // from_chars stops at the first character it cannot use, so "0.5s" is caught by the end check.
    // It also reads "inf" and "nan"; nan has to be refused here because it would pass both
    // comparisons in Rate and Seconds.
    if (error != std::errc() || end != value.data() + value.size() || !std::isfinite(number)) {
        throw ArgumentException(fmt::format("ads setting {}: \"{}\" is not a number", key, value));
    }
    return number;
}

double Rate(std::string_view key, std::string_view value) {
    double rate = Number(key, value);
    if (rate < 0 || rate > 1) {
        throw ArgumentException(fmt::format("ads setting {}: {} is not a rate between 0 and 1", key, value));
    }
    return rate;
}

double Seconds(std::string_view key, std::string_view value) {
    double seconds = Number(key, value);
    if (seconds < 0 || seconds > MaxSeconds) {
        throw ArgumentException(
            fmt::format("ads setting {}: {} is not a time between 0 and {} seconds", key, value, MaxSeconds));
    }
    return seconds;
}

uint32_t Seed(std::string_view value) {
    uint32_t seed = 0;
    auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), seed);
    // An unsigned from_chars takes no minus sign, so "-1" fails, and 4294967296 fails as out of
    // range.
    if (error != std::errc() || end != value.data() + value.size()) {
        throw ArgumentException(
            fmt::format("ads setting seed: \"{}\" is not a 32-bit unsigned integer", value));
    }
    return seed;
}

} // namespace

AdNetworkSettings AdNetworkSettings::Parse(std::string_view text) {
    AdNetworkSettings settings;
    std::set<std::string, std::less<>> seen;
    // Empty text gives the defaults. One trailing comma is accepted, since nothing is left after
    // it, but an empty entry before another one throws for lack of "=".
    while (!Trim(text).empty()) {
        size_t comma = text.find(',');
        std::string_view entry = Trim(text.substr(0, comma));
        // For "fill=1,seed=3" the first round leaves "seed=3"; the second finds no comma and
        // leaves an empty view, which ends the loop.
        text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);

        size_t equals = entry.find('=');
        if (equals == std::string_view::npos) {
            throw ArgumentException(fmt::format("ads setting \"{}\" is not key=value", entry));
        }
        std::string_view key = Trim(entry.substr(0, equals));
        // Only the first "=" splits, so "fill=0=1" has the value "0=1", which Number refuses.
        std::string_view value = Trim(entry.substr(equals + 1));
        if (!seen.emplace(key).second) {
            throw ArgumentException(fmt::format("ads setting {} is given twice", key));
        }
        if (key == "fill") {
            settings.fillRate = Rate(key, value);
        } else if (key == "fail") {
            settings.failureRate = Rate(key, value);
        } else if (key == "latency") {
            settings.latency = Seconds(key, value);
        } else if (key == "length") {
            settings.adLength = Seconds(key, value);
        } else if (key == "init") {
            settings.initDelay = Seconds(key, value);
        } else if (key == "seed") {
            settings.seed = Seed(value);
        } else {
            throw ArgumentException(
                fmt::format("ads setting \"{}\" is unknown (fill, latency, fail, length, init, seed)", key));
        }
    }
    return settings;
}

std::string AdNetworkSettings::ToString() const {
    return fmt::format("fill={},latency={},fail={},length={},init={},seed={}", fillRate, latency, failureRate,
                       adLength, initDelay, seed);
}

} // namespace Platform::Sdk
