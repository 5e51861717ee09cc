/*
 * Simulates an ad network inside the process, with waits on the engine's scheduler in place of
 * network delays. Loads and shows first check that the engine is still the same one, then change
 * the unit's state and queue a report that invokes the listeners' events later. Interstitials and
 * rewarded ads share this path: Load takes a unit from idle through loading to ready, Show marks
 * it showing, and Hide returns it to idle. At most one full-screen ad is up at a time, and a
 * serial number ties each queued end to its own show.
 */
#include "platform/sdk/AdMediationStandIn.h"

#include "platform/engine/Log.h"
#include "platform/engine/Scheduler.h"
#include "platform/sdk/AccountSettings.h"

#include <cmath>

namespace Platform::Sdk {

namespace {
constexpr const char* NetworkName = "Simulated";
}

AdMediationStandIn::AdMediationStandIn(AdNetworkSettings settings)
    : _settings(settings), _random(settings.seed) {
    Log::Info("[AdMediation] simulated network: {}", _settings.ToString());
}

AdMediationStandIn::~AdMediationStandIn() = default;

// Waits already queued keep the delay and the fill result they were given. A new seed is stored
// but does not restart the random stream.
void AdMediationStandIn::SetSettings(const AdNetworkSettings& settings) {
    _settings = settings;
}

// Ticks are microseconds: 2,500,000 ticks give 2.5 seconds.
double AdMediationStandIn::Now() {
    return double(CurrentScheduler().timeTicks()) * 1e-6;
}

const char* AdMediationStandIn::Name(Kind kind) {
    return kind == Kind::Rewarded ? "rewarded ad" : "interstitial";
}

std::string AdMediationStandIn::Unit(const std::string& adUnitId) {
    return AccountSettings::Redact(adUnitId);
}

// Callers test whether the chance is below a rate. As the result can be 0 but not 1, a rate of 0
// never succeeds and a rate of 1 always does.
double AdMediationStandIn::NextChance() {
    // 32 random bits as a fraction in [0, 1): the same on every standard library, unlike the
    // distributions.
    return double(_random()) / 4294967296.0;
}

void AdMediationStandIn::SyncWithEngine() {
    // The token is also expired before the first call; the reset then finds nothing to clear and
    // just plants a token.
    if (!_engineToken.expired()) {
        return;
    }
    // _showSerial is left alone, so a number used under the old engine does not come back under
    // the new one.
    _initializing = false;
    _banners.clear();
    _interstitials.clear();
    _rewarded.clear();
    _showing.reset();
    auto token = std::make_shared<bool>(true);
    // The member is a weak pointer, so once this function returns the queued wait is the token's
    // only owner. Holding a shared pointer in the class would keep the token from ever expiring.
    _engineToken = token;
    // Never ready: the scheduler keeps it, and the token, until its engine shuts down.
    CurrentScheduler().When([] { return false; }, [token] {});
}

void AdMediationStandIn::After(double seconds, std::function<void()> report) {
    SyncWithEngine();
    auto& scheduler = CurrentScheduler();
    // Seconds are rounded to whole ticks: 0.25 becomes 250,000. A delay of 0 is due at once but
    // still goes through the scheduler, which keeps the report out of the caller's own call.
    const int64_t due = scheduler.timeTicks() + std::llround(seconds * 1e6);
    // Reports capture the network's `this`. The weak pointer expires with the network, so a wait
    // that outlives it runs nothing.
    std::weak_ptr<bool> alive = _alive;
    scheduler.When([due] { return CurrentScheduler().timeTicks() >= due; },
                   [alive, report = std::move(report)] {
                       if (!alive.expired()) {
                           report();
                       }
                   });
}

AdInfo AdMediationStandIn::Info(Kind kind, const std::string& adUnitId) const {
    return AdInfo{adUnitId, NetworkName, kind == Kind::Rewarded ? 0.012 : 0.004};
}

void AdMediationStandIn::SetSdkKey(const std::string& sdkKey) {
    Log::Info("[AdMediation] SetSdkKey({})", AccountSettings::Redact(sdkKey));
    _sdkKey = sdkKey;
}

void AdMediationStandIn::InitializeSdk() {
    Log::Info("[AdMediation] InitializeSdk()");
    // This must come before the test of _initializing. A flag left over from a finished engine
    // would otherwise make the call wait for a report that can no longer arrive.
    SyncWithEngine();
    if (_initializing) {
        Log::Info("[AdMediation] initialising already; the report will come");
        return;
    }
    if (_initialized) {
        After(0, [this] {
            Log::Info("[AdMediation] report: SDK initialised");
            initializedEvent.Invoke(SdkConfiguration{true});
        });
        return;
    }
    // A missing key only warns; initialisation still goes ahead and succeeds.
    if (_sdkKey.empty()) {
        Log::Warning("[AdMediation] initialising without an SDK key");
    }
    _initializing = true;
    After(_settings.initDelay, [this] {
        _initializing = false;
        _initialized = true;
        Log::Info("[AdMediation] report: SDK initialised");
        initializedEvent.Invoke(SdkConfiguration{true});
    });
}

void AdMediationStandIn::CreateBanner(const std::string& adUnitId, BannerPosition position) {
    SyncWithEngine();
    Log::Info("[AdMediation] CreateBanner({}, {})", Unit(adUnitId),
              position == BannerPosition::BottomCenter ? "bottom centre" : "top centre");
    // Creating a banner again under the same id moves and hides it but keeps its background
    // colour.
    Banner& banner = _banners[adUnitId];
    banner.position = position;
    banner.visible = false;
}

void AdMediationStandIn::SetBannerBackgroundColor(const std::string& adUnitId, Color color) {
    SyncWithEngine();
    Log::Info("[AdMediation] SetBannerBackgroundColor({}, {} {} {} {})", Unit(adUnitId), color.r, color.g,
              color.b, color.a);
    auto banner = _banners.find(adUnitId);
    if (banner == _banners.end()) {
        Log::Warning("[AdMediation] no banner was created for {}", Unit(adUnitId));
        return;
    }
    banner->second.background = color;
}

void AdMediationStandIn::ShowBanner(const std::string& adUnitId) {
    SyncWithEngine();
    Log::Info("[AdMediation] ShowBanner({})", Unit(adUnitId));
    auto banner = _banners.find(adUnitId);
    if (banner == _banners.end()) {
        Log::Warning("[AdMediation] no banner was created for {}", Unit(adUnitId));
        return;
    }
    // Only the change from hidden to visible sets the start time, so showing a visible banner
    // again does not restart it.
    if (!banner->second.visible) {
        banner->second.visible = true;
        banner->second.visibleSince = Now();
    }
}

// The entry stays in the map, so ShowBanner can bring the banner back with its position and
// colour. An unknown id is ignored.
void AdMediationStandIn::HideBanner(const std::string& adUnitId) {
    Log::Info("[AdMediation] HideBanner({})", Unit(adUnitId));
    if (auto banner = _banners.find(adUnitId); banner != _banners.end()) {
        banner->second.visible = false;
    }
}

void AdMediationStandIn::LoadInterstitial(const std::string& adUnitId) {
    Log::Info("[AdMediation] LoadInterstitial({})", Unit(adUnitId));
    Load(Kind::Interstitial, adUnitId);
}

bool AdMediationStandIn::IsInterstitialReady(const std::string& adUnitId) const {
    bool ready = IsReady(Kind::Interstitial, adUnitId);
    Log::Info("[AdMediation] IsInterstitialReady({}) = {}", Unit(adUnitId), ready);
    return ready;
}

void AdMediationStandIn::ShowInterstitial(const std::string& adUnitId) {
    Log::Info("[AdMediation] ShowInterstitial({})", Unit(adUnitId));
    Show(Kind::Interstitial, adUnitId);
}

void AdMediationStandIn::LoadRewardedAd(const std::string& adUnitId) {
    Log::Info("[AdMediation] LoadRewardedAd({})", Unit(adUnitId));
    Load(Kind::Rewarded, adUnitId);
}

bool AdMediationStandIn::IsRewardedAdReady(const std::string& adUnitId) const {
    bool ready = IsReady(Kind::Rewarded, adUnitId);
    Log::Info("[AdMediation] IsRewardedAdReady({}) = {}", Unit(adUnitId), ready);
    return ready;
}

void AdMediationStandIn::ShowRewardedAd(const std::string& adUnitId) {
    Log::Info("[AdMediation] ShowRewardedAd({})", Unit(adUnitId));
    Show(Kind::Rewarded, adUnitId);
}

void AdMediationStandIn::ShowMediationDebugger() {
    Log::Info("[AdMediation] ShowMediationDebugger()");
    ++_debuggerShown;
    _debuggerOpen = true;
}

void AdMediationStandIn::CloseMediationDebugger() {
    _debuggerOpen = false;
}

AdMediationStandIn::DebuggerState AdMediationStandIn::debuggerState() const {
    DebuggerState state;
    state.networkName = NetworkName;
    state.settings = _settings;
    state.hasSdkKey = hasSdkKey();
    state.initialized = _initialized;
    // The fields filled above outlast an engine; those below describe work tied to one and keep
    // their defaults.
    if (_engineToken.expired()) {
        return state; // whatever was in flight went with its engine
    }
    state.initializing = _initializing;
    for (const auto& [adUnitId, banner] : _banners) {
        state.banners.push_back(BannerView{adUnitId, banner.position, banner.visible});
    }
    auto stateName = [](UnitState unit) {
        switch (unit) {
        case UnitState::Idle:
            return "idle";
        case UnitState::Loading:
            return "loading";
        case UnitState::Ready:
            return "loaded";
        case UnitState::Showing:
            return "showing";
        }
        return "";
    };
    for (Kind kind : {Kind::Interstitial, Kind::Rewarded}) {
        for (const auto& [adUnitId, unit] : kind == Kind::Rewarded ? _rewarded : _interstitials) {
            state.units.push_back(UnitView{adUnitId, Name(kind), stateName(unit)});
        }
    }
    state.showing = _showing;
    return state;
}

// Being const, this cannot clear old state as SyncWithEngine does, so it answers from the token
// instead.
bool AdMediationStandIn::IsReady(Kind kind, const std::string& adUnitId) const {
    if (_engineToken.expired()) {
        return false; // whatever was loaded went with its engine
    }
    const auto& units = kind == Kind::Rewarded ? _rewarded : _interstitials;
    auto unit = units.find(adUnitId);
    return unit != units.end() && unit->second == UnitState::Ready;
}

void AdMediationStandIn::Load(Kind kind, const std::string& adUnitId) {
    SyncWithEngine();
    if (!_initialized) {
        After(_settings.latency, [this, kind, adUnitId] {
            ReportLoadFailed(kind, adUnitId, {AdErrorCode::NotInitialized, "The SDK is not initialised"});
        });
        return;
    }
    // The first use of an id inserts it as Idle, the enumerator with value 0. The later callback
    // looks the unit up again instead of keeping this reference, since the maps may be cleared in
    // between.
    UnitState& state = Units(kind)[adUnitId];
    switch (state) {
    case UnitState::Loading:
        Log::Info("[AdMediation] {} {} is loading already; the load is ignored", Name(kind), Unit(adUnitId));
        return;
    case UnitState::Showing:
        Log::Info("[AdMediation] {} {} is showing; the load is ignored", Name(kind), Unit(adUnitId));
        return;
    case UnitState::Ready:
        After(_settings.latency, [this, kind, adUnitId] {
            // The ad may have been shown during the latency, so readiness is checked again before
            // it is reported.
            if (IsReady(kind, adUnitId)) {
                ReportLoaded(kind, adUnitId);
            }
        });
        return;
    case UnitState::Idle:
        break;
    }
    state = UnitState::Loading;
    // Drawn at the call and not when the report is due, so the order of calls alone decides which
    // random number each load gets.
    const bool fills = NextChance() < _settings.fillRate;
    After(_settings.latency, [this, kind, adUnitId, fills] {
        UnitState& unit = Units(kind)[adUnitId];
        if (unit != UnitState::Loading) {
            return;
        }
        // The state changes before the report goes out, so a listener can show the ad from the
        // loaded report, or load again from the failure.
        if (fills) {
            unit = UnitState::Ready;
            ReportLoaded(kind, adUnitId);
        } else {
            unit = UnitState::Idle;
            ReportLoadFailed(kind, adUnitId, {AdErrorCode::NoFill, "No fill"});
        }
    });
}

void AdMediationStandIn::ReportLoaded(Kind kind, const std::string& adUnitId) {
    Log::Info("[AdMediation] report: {} loaded ({})", Name(kind), Unit(adUnitId));
    AdInfo info = Info(kind, adUnitId);
    if (kind == Kind::Rewarded) {
        rewardedReports.loaded.Invoke(adUnitId, info);
    } else {
        interstitialReports.loaded.Invoke(adUnitId, info);
    }
}

void AdMediationStandIn::ReportLoadFailed(Kind kind, const std::string& adUnitId, AdError error) {
    Log::Info("[AdMediation] report: {} load failed ({}): {} {}", Name(kind), Unit(adUnitId), int(error.code),
              error.message);
    if (kind == Kind::Rewarded) {
        rewardedReports.loadFailed.Invoke(adUnitId, error);
    } else {
        interstitialReports.loadFailed.Invoke(adUnitId, error);
    }
}

void AdMediationStandIn::ReportDisplayFailed(Kind kind, const std::string& adUnitId, AdError error) {
    Log::Info("[AdMediation] report: {} display failed ({}): {} {}", Name(kind), Unit(adUnitId),
              int(error.code), error.message);
    AdInfo info = Info(kind, adUnitId);
    if (kind == Kind::Rewarded) {
        rewardedReports.displayFailed.Invoke(adUnitId, error, info);
    } else {
        interstitialReports.displayFailed.Invoke(adUnitId, error, info);
    }
}

void AdMediationStandIn::Show(Kind kind, const std::string& adUnitId) {
    // Clears a show left over from an earlier engine, which would otherwise block this one as
    // already showing.
    SyncWithEngine();
    if (_showing) {
        After(0, [this, kind, adUnitId] {
            ReportDisplayFailed(
                kind, adUnitId,
                {AdErrorCode::FullscreenAdAlreadyShowing, "Another full-screen ad is showing"});
        });
        return;
    }
    if (!IsReady(kind, adUnitId)) {
        After(0, [this, kind, adUnitId] {
            ReportDisplayFailed(kind, adUnitId, {AdErrorCode::NotReady, "No ad is ready"});
        });
        return;
    }
    UnitState& state = Units(kind)[adUnitId];
    // The draw comes after both refusals above, so refused shows do not shift the random stream.
    if (NextChance() < _settings.failureRate) {
        // A failed display uses up the loaded ad; the unit must be loaded again before another
        // show.
        state = UnitState::Idle;
        After(0, [this, kind, adUnitId] {
            ReportDisplayFailed(kind, adUnitId, {AdErrorCode::DisplayFailed, "The ad failed to display"});
        });
        return;
    }
    state = UnitState::Showing;
    const double now = Now();
    // The ad is up from this moment, before its displayed report: shown at 12 s with a length of 5
    // s, it runs until 17 s.
    _showing = AdScreenState::Fullscreen{kind, adUnitId, now, now + _settings.adLength};
    After(0, [this, kind, adUnitId] {
        Log::Info("[AdMediation] report: {} displayed ({})", Name(kind), Unit(adUnitId));
        AdInfo info = Info(kind, adUnitId);
        if (kind == Kind::Rewarded) {
            rewardedReports.displayed.Invoke(adUnitId, info);
            Log::Info("[AdMediation] report: {} revenue paid ({}): {}", Name(kind), Unit(adUnitId),
                      info.revenue);
            rewardedReports.revenuePaid.Invoke(adUnitId, info);
        } else {
            interstitialReports.displayed.Invoke(adUnitId, info);
        }
    });
    const uint64_t serial = ++_showSerial;
    After(_settings.adLength, [this, kind, adUnitId, serial] {
        // Say an ad shown with serial 1 is closed early, which makes the serial 2, and the next
        // show makes it 3. The first ad's wait still holds 1, so it cannot hide the second ad.
        if (_showing && serial == _showSerial) {
            Hide(kind, adUnitId, true);
        }
    });
}

void AdMediationStandIn::CloseFullscreenAd() {
    if (!_showing) {
        return;
    }
    Log::Info("[AdMediation] CloseFullscreenAd({})", Unit(_showing->adUnitId));
    // Copied because _showing may be reset before the queued report runs.
    AdScreenState::Fullscreen shown = *_showing;
    // The small margin absorbs rounding in the seconds. With an end at 17 s, closing at 16 s gives
    // no reward and closing at 17 s does.
    const bool watchedToEnd = Now() + 1e-9 >= shown.until;
    // The scheduled end no longer applies; the reports come after this call, as every report does.
    const uint64_t serial = ++_showSerial;
    After(0, [this, shown, watchedToEnd, serial] {
        if (_showing && serial == _showSerial) {
            Hide(shown.kind, shown.adUnitId, watchedToEnd);
        }
    });
}

// `adUnitId` must not refer into _showing, which is reset before the id is used again. Unit and
// screen are freed before the reports, so a listener can load or show the next ad from them. The
// reward is reported before hidden.
void AdMediationStandIn::Hide(Kind kind, const std::string& adUnitId, bool watchedToEnd) {
    Units(kind)[adUnitId] = UnitState::Idle;
    _showing.reset();
    AdInfo info = Info(kind, adUnitId);
    if (kind == Kind::Rewarded) {
        if (watchedToEnd) {
            AdReward reward{"coins", 1};
            Log::Info("[AdMediation] report: {} reward received ({})", Name(kind), Unit(adUnitId));
            rewardedReports.rewardReceived.Invoke(adUnitId, reward, info);
        }
        Log::Info("[AdMediation] report: {} hidden ({})", Name(kind), Unit(adUnitId));
        rewardedReports.hidden.Invoke(adUnitId, info);
    } else {
        Log::Info("[AdMediation] report: {} hidden ({})", Name(kind), Unit(adUnitId));
        interstitialReports.hidden.Invoke(adUnitId, info);
    }
}

AdScreenState AdMediationStandIn::screenState() const {
    AdScreenState state;
    if (_engineToken.expired()) {
        return state;
    }
    // At most one banner is returned: the visible one whose id sorts first.
    for (const auto& [adUnitId, banner] : _banners) {
        if (banner.visible) {
            state.banner =
                AdScreenState::Banner{adUnitId, banner.position, banner.background, banner.visibleSince};
            break;
        }
    }
    state.fullscreen = _showing;
    return state;
}

} // namespace Platform::Sdk
