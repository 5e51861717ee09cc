#pragma once

#include <string>

namespace Platform::Sdk {

// What the ad-mediation SDK says about one ad in its reports.
struct AdInfo {
    std::string adUnitId;
    std::string networkName;
    double revenue = 0; // in US dollars, for the revenue report
};

enum class AdErrorCode {
    NoFill = 204,
    NotInitialized = -5603,
    NotReady = -24,
    FullscreenAdAlreadyShowing = -23,
    DisplayFailed = -4205,
};

struct AdError {
    AdErrorCode code = AdErrorCode::NoFill;
    std::string message;
};

struct AdReward {
    std::string label;
    int amount = 0;
};

// Handed to the initialised report; the game does not read it.
struct SdkConfiguration {
    bool isSuccessfullyInitialized = true;
};

enum class BannerPosition { TopCenter, BottomCenter };

} // namespace Platform::Sdk
