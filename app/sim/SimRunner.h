#pragma once

#include "app/sim/BotClock.h"
#include "app/sim/Finger.h"
#include "app/sim/FlightTrack.h"
#include "app/sim/GroupSight.h"
#include "app/sim/LevelResult.h"
#include "app/sim/ProgressLine.h"
#include "app/sim/SimOptions.h"
#include "platform/engine/Event.h"
#include "platform/engine/Scene.h"

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Platform {
class Engine;
class GameObject;
} // namespace Platform

namespace App::Sim {

// Plays the real game headless, frame by frame at the target frame rate: the boot scene and the privacy
// window, then flight levels one after another. A bot (or a script) flies; the runner plays the rest as
// a player would, tapping through the start screen, the reward window (`continueButton`), the fail
// window (its retry) and the plane unlocked window, leaving to a script the buttons the script taps itself
// (and to a recorded session everything, while its frames last). Frames are exact, taken from
// Engine::NextFrameLength as in `play`. Each level is reported when the flight scene is left: one line
// per level on `out`, then a summary.
class SimRunner {
public:
    // Seconds an element must have been tappable before the runner taps it, as a player's reaction.
    static constexpr double ReactionSeconds = 0.25;
    // Most real seconds the runner waits after the last level for its save to be written (a bound for a
    // stuck disk; the wait ends as soon as the write is done).
    static constexpr double SettleSeconds = 10;

    SimRunner(SimOptions options, std::FILE* out);
    ~SimRunner();
    SimRunner(const SimRunner&) = delete;
    SimRunner& operator=(const SimRunner&) = delete;

    // 0 once every level was played; 1 when the game stopped short (stuck, quit, timed out).
    int Run();

    const std::vector<LevelResult>& results() const { return _results; }
    const SimSummary& summary() const { return _summary; }

private:
    struct Current {
        int sceneHandle = 0;
        LevelResult result;
        double simStart = 0;
        std::chrono::steady_clock::time_point wallStart;
        double botStartMs = 0;
        bool started = false;
        bool finished = false;
        bool resultTapped = false;
        std::string coinsBefore;
        Platform::EventToken finishToken;
        bool finishSubscribed = false;
        bool groupSubscribed = false;
        bool lost = false; // the group had no plane left
        FlightTrack track{result};
        bool sightReported = false;
    };

    void InstallPlayers(Platform::Engine& engine);
    void Settle(Platform::Engine& engine);
    void OnSceneChanged(Platform::Scene previous, Platform::Scene next);
    void BeginLevel(const Platform::Scene& scene);
    void EndLevel();
    void Report(const LevelResult& result);
    void OnWindowOpened(const std::string& name);
    void Observe();
    void ObserveFlight();
    void WatchGroup(Platform::SceneContent& scene);
    void SnapshotCounts();
    void ShowProgress(bool now = false);
    // Taps the element once it has been tappable for the reaction time; whether it was tapped now.
    bool TapWhenReady(const std::string& key, const Platform::GameObject* target);
    bool TapWhenReady(const std::string& key, const std::optional<Platform::Vector2>& point);
    bool LeftToScript(const Platform::GameObject& target) const;

    SimOptions _options;
    std::FILE* _out;
    ProgressLine _progress;
    Finger _finger;
    BotClock _botClock; // the players' share of the real time
    GroupSight _sight;
    std::optional<Current> _current;
    std::vector<LevelResult> _results;
    SimSummary _summary;
    std::map<std::string, double> _tappableSince;
    std::set<std::string> _scriptTaps; // names of the elements the script taps
    bool _windowsSubscribed = false;
    bool _done = false;
    bool _failedRun = false;
};

} // namespace App::Sim
