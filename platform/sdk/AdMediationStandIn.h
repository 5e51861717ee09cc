#pragma once

#include "platform/sdk/AdNetworkSettings.h"
#include "platform/sdk/IAdMediationSdk.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace Platform::Sdk {

// The desktop stand-in of the ad-mediation SDK: a simulated ad network on game time.
// - InitializeSdk reports initialised after `initDelay`; called again once initialised, it reports
//   again at once (in the next resume phase), as the native SDK calls every completion handler.
// - A load fills with the chance `fillRate` and reports loaded or load failed (no fill) after
//   `latency`. A load while the unit is loading is ignored; a load of a unit that holds an ad reports
//   loaded again. Loads before initialisation fail (not initialised).
// - A show of a ready ad fails to display with the chance `failureRate`; otherwise it covers the
//   screen, reports displayed at once (and revenue paid, for rewarded videos), and after `adLength`
//   reports the reward (rewarded videos) and hidden. A show of an ad that is not ready, or while
//   another full-screen ad is up, reports display failed.
// Reports go through the engine's scheduler, so they always come after the call that caused them,
// in the frame phase where routines resume. Chances are drawn from the network's own random stream,
// seeded by `seed` and drawn once per load and once per show of a ready ad, so the same calls give the
// same results. Every call and report is logged ("[AdMediation] ..."), with ad unit ids and the SDK
// key redacted. Needs a running engine for every call that reports. The network may outlive an engine
// (it is process-wide, like the SDK): when a new engine runs, whatever was in flight on the old one
// (initialising, loading, showing, banners) is forgotten, since its reports died with that engine;
// the initialisation itself and the SDK key are kept.
class AdMediationStandIn final : public IAdMediationSdk {
public:
    explicit AdMediationStandIn(AdNetworkSettings settings = {});
    ~AdMediationStandIn() override;

    void SetSdkKey(const std::string& sdkKey) override;
    void InitializeSdk() override;
    bool IsInitialized() const override { return _initialized; }

    void CreateBanner(const std::string& adUnitId, BannerPosition position) override;
    void SetBannerBackgroundColor(const std::string& adUnitId, Color color) override;
    void ShowBanner(const std::string& adUnitId) override;
    void HideBanner(const std::string& adUnitId) override;

    void LoadInterstitial(const std::string& adUnitId) override;
    bool IsInterstitialReady(const std::string& adUnitId) const override;
    void ShowInterstitial(const std::string& adUnitId) override;

    void LoadRewardedAd(const std::string& adUnitId) override;
    bool IsRewardedAdReady(const std::string& adUnitId) const override;
    void ShowRewardedAd(const std::string& adUnitId) override;

    void ShowMediationDebugger() override;

    AdScreenState screenState() const override;
    // The player's close control on a full-screen ad: hides it now, as the end of its time would. A
    // rewarded video closed before its end reports no reward. Does nothing when no ad is up.
    void CloseFullscreenAd();

    const AdNetworkSettings& settings() const { return _settings; }
    // New rates and times apply from the next call; the random stream goes on unchanged.
    void SetSettings(const AdNetworkSettings& settings);
    bool hasSdkKey() const { return !_sdkKey.empty(); }
    int mediationDebuggerShownCount() const { return _debuggerShown; }

    // The mediation debugger: ShowMediationDebugger opens it (the window back end draws it as an
    // overlay), the tester closes it.
    bool mediationDebuggerOpen() const { return _debuggerOpen; }
    void CloseMediationDebugger();

    // Everything the mediation debugger shows: the network and its settings, the SDK's state, and each
    // banner and full-screen ad unit the game has used, in the order of their ids.
    struct UnitView {
        std::string adUnitId;
        const char* kind = "";  // "interstitial", "rewarded ad"
        const char* state = ""; // "idle", "loading", "loaded", "showing"
    };
    struct BannerView {
        std::string adUnitId;
        BannerPosition position = BannerPosition::BottomCenter;
        bool visible = false;
    };
    struct DebuggerState {
        std::string networkName;
        AdNetworkSettings settings;
        bool hasSdkKey = false;
        bool initializing = false;
        bool initialized = false;
        std::vector<BannerView> banners;
        std::vector<UnitView> units;
        std::optional<AdScreenState::Fullscreen> showing;
    };
    DebuggerState debuggerState() const;

private:
    using Kind = AdScreenState::FullscreenKind;
    enum class UnitState { Idle, Loading, Ready, Showing };
    struct Banner {
        BannerPosition position = BannerPosition::BottomCenter;
        Color background = Color::Clear();
        bool visible = false;
        double visibleSince = 0;
    };

    void Load(Kind kind, const std::string& adUnitId);
    bool IsReady(Kind kind, const std::string& adUnitId) const;
    void Show(Kind kind, const std::string& adUnitId);
    void ReportLoaded(Kind kind, const std::string& adUnitId);
    void ReportLoadFailed(Kind kind, const std::string& adUnitId, AdError error);
    void ReportDisplayFailed(Kind kind, const std::string& adUnitId, AdError error);
    void Hide(Kind kind, const std::string& adUnitId, bool watchedToEnd);

    std::map<std::string, UnitState>& Units(Kind kind) {
        return kind == Kind::Rewarded ? _rewarded : _interstitials;
    }
    AdInfo Info(Kind kind, const std::string& adUnitId) const;
    // Runs `report` on the main thread once `seconds` of game time have passed, unless this network
    // is gone by then.
    void After(double seconds, std::function<void()> report);
    // Forgets in-flight state when the engine its reports were scheduled on is gone.
    void SyncWithEngine();
    double NextChance();
    static double Now();
    static const char* Name(Kind kind);
    static std::string Unit(const std::string& adUnitId);

    AdNetworkSettings _settings;
    std::mt19937 _random;
    std::string _sdkKey;
    bool _initializing = false;
    bool _initialized = false;
    int _debuggerShown = 0;
    bool _debuggerOpen = false;
    std::map<std::string, Banner> _banners;
    std::map<std::string, UnitState> _interstitials;
    std::map<std::string, UnitState> _rewarded;
    std::optional<AdScreenState::Fullscreen> _showing;
    uint64_t _showSerial = 0; // tells a scheduled end apart from an ad shown after an early close
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
    // Held by a wait in the current engine's scheduler, which frees it when that engine goes.
    std::weak_ptr<bool> _engineToken;
};

} // namespace Platform::Sdk
