#pragma once

#include <cstdint>
#include <string_view>

namespace Core::Analytics {

// The analytics back ends an event can be addressed to. Only AppsFlyer, Facebook and Amplitude have
// adapters; an event addressed to the others reaches nobody.
enum class AnalyticsType : int32_t {
    AppsFlyer = 0,
    DevToDev = 1,
    Facebook = 2,
    Firebase = 3,
    AppMetrica = 4,
    Amplitude = 5,
};

constexpr std::string_view ToString(AnalyticsType type) {
    switch (type) {
    case AnalyticsType::AppsFlyer:
        return "AppsFlyer";
    case AnalyticsType::DevToDev:
        return "DevToDev";
    case AnalyticsType::Facebook:
        return "Facebook";
    case AnalyticsType::Firebase:
        return "Firebase";
    case AnalyticsType::AppMetrica:
        return "AppMetrica";
    case AnalyticsType::Amplitude:
        return "Amplitude";
    }
    return "Unknown";
}

} // namespace Core::Analytics
