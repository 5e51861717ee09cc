#pragma once

#include "platform/engine/Event.h"
#include "platform/engine/Math.h"
#include "platform/sdk/AdReports.h"

#include <optional>
#include <string>

namespace Platform::Sdk {

// What an ad is on the screen now, for whoever draws it (the window back end draws the stand-in's
// ads; a real SDK draws its own and reports nothing here). Times are game time in seconds.
struct AdScreenState {
    struct Banner {
        std::string adUnitId;
        BannerPosition position = BannerPosition::BottomCenter;
        Color background = Color::Clear();
        double visibleSince = 0;
    };
    enum class FullscreenKind { Interstitial, Rewarded };
    struct Fullscreen {
        FullscreenKind kind = FullscreenKind::Interstitial;
        std::string adUnitId;
        double since = 0;
        double until = 0; // when it is hidden
    };
    std::optional<Banner> banner;
    std::optional<Fullscreen> fullscreen;
};

// The ad-mediation SDK of the phone platform: initialisation with an account key, banners,
// interstitials and rewarded videos per ad unit, and their reports. Reports arrive on the main thread,
// always after the call that caused them has returned; each names its ad unit. Main thread only.
class IAdMediationSdk {
public:
    virtual ~IAdMediationSdk() = default;

    struct InterstitialReports {
        Event<const std::string&, const AdInfo&> loaded;
        Event<const std::string&, const AdError&> loadFailed;
        Event<const std::string&, const AdInfo&> displayed;
        Event<const std::string&, const AdInfo&> clicked;
        Event<const std::string&, const AdInfo&> hidden;
        Event<const std::string&, const AdError&, const AdInfo&> displayFailed;
    };
    struct RewardedReports {
        Event<const std::string&, const AdInfo&> loaded;
        Event<const std::string&, const AdError&> loadFailed;
        Event<const std::string&, const AdInfo&> displayed;
        Event<const std::string&, const AdInfo&> clicked;
        Event<const std::string&, const AdInfo&> revenuePaid;
        Event<const std::string&, const AdInfo&> hidden;
        Event<const std::string&, const AdError&, const AdInfo&> displayFailed;
        Event<const std::string&, const AdReward&, const AdInfo&> rewardReceived;
    };

    // Raised once, when the SDK is ready after InitializeSdk.
    Event<const SdkConfiguration&> initializedEvent;
    InterstitialReports interstitialReports;
    RewardedReports rewardedReports;

    virtual void SetSdkKey(const std::string& sdkKey) = 0;
    virtual void InitializeSdk() = 0;
    virtual bool IsInitialized() const = 0;

    // A banner for the unit, hidden until shown; once shown it stays.
    virtual void CreateBanner(const std::string& adUnitId, BannerPosition position) = 0;
    virtual void SetBannerBackgroundColor(const std::string& adUnitId, Color color) = 0;
    virtual void ShowBanner(const std::string& adUnitId) = 0;
    virtual void HideBanner(const std::string& adUnitId) = 0;

    // A load ends in a loaded or a load-failed report; a show in displayed (then hidden) or display
    // failed.
    virtual void LoadInterstitial(const std::string& adUnitId) = 0;
    virtual bool IsInterstitialReady(const std::string& adUnitId) const = 0;
    virtual void ShowInterstitial(const std::string& adUnitId) = 0;

    virtual void LoadRewardedAd(const std::string& adUnitId) = 0;
    virtual bool IsRewardedAdReady(const std::string& adUnitId) const = 0;
    virtual void ShowRewardedAd(const std::string& adUnitId) = 0;

    // The SDK's own panel of its networks and units, for testers.
    virtual void ShowMediationDebugger() = 0;

    virtual AdScreenState screenState() const { return {}; }
};

} // namespace Platform::Sdk
