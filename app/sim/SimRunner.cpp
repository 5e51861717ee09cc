#include "app/sim/SimRunner.h"

#include "app/sim/FlightBot.h"
#include "app/sim/FoldBot.h"
#include "content/BootScene.h"
#include "content/Scenes.h"
#include "content/flight/FlightLevels.h"
#include "core/registry/ManagersHolder.h"
#include "core/startup/GameInitializer.h"
#include "core/storage/DataSaveSystem.h"
#include "core/storage/DataSaveWatcher.h"
#include "core/storage/DataSaver.h"
#include "core/storage/StoredValues.h"
#include "core/ui/windows/WindowsManager.h"
#include "core/wallet/PlayerWallet.h"
#include "gameplay/flight/BonusManager.h"
#include "gameplay/flight/FinishLine.h"
#include "gameplay/flight/PlanesManager.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/input/EventSystem.h"
#include "platform/input/InputScript.h"
#include "platform/sdk/AdMediationStandIn.h"
#include "platform/sdk/SdkRegistry.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/Button.h"
#include "ui/flight/LevelController.h"
#include "ui/flight/UiController.h"
#include "ui/windows/LevelCompleteWindow.h"
#include "ui/windows/LevelFailWindow.h"
#include "ui/windows/PlaneUnlockedWindow.h"
#include "ui/windows/PrivacyPolicyWindow.h"

#include <algorithm>
#include <cctype>

namespace App::Sim {
using namespace Platform;
using Core::ManagersSystem::ManagersHolder;
using Core::UI::Windows::WindowsManager;

namespace {

using UI::Windows::LevelCompleteWindow;
using UI::Windows::LevelFailWindow;
using UI::Windows::PlaneUnlockedWindow;
using UI::Windows::PrivacyPolicyWindow;

constexpr const char* FlightScene = Core::GameInitializer::FlightScene;

template <class T>
T* FindInScene(SceneContent& scene) {
    for (GameObject* root : scene.GetRootGameObjects()) {
        if (T* found = root->GetComponentInChildren<T>()) {
            return found;
        }
    }
    return nullptr;
}

bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// The start screen's button: the one the start screen names, else one named as designers name it.
const GameObject* FindStartButton(SceneContent& scene) {
    if (auto* screen = FindInScene<Gameplay::Fly::UiController>(scene); screen && screen->startButton) {
        return &screen->startButton->gameObject();
    }
    for (GameObject* root : scene.GetRootGameObjects()) {
        for (Button* button : root->GetComponentsInChildren<Button>()) {
            if (SameName(button->gameObject().name(), "startButton")) {
                return &button->gameObject();
            }
        }
    }
    return nullptr;
}

WindowsManager* Windows() {
    return ManagersHolder::Contains<WindowsManager>() ? &ManagersHolder::GetManager<WindowsManager>()
                                                      : nullptr;
}

// The button `field` of the window W while it is open.
template <class W>
const GameObject* WindowButton(Ref<Button> W::*field) {
    WindowsManager* windows = Windows();
    auto* window = windows != nullptr ? dynamic_cast<W*>(windows->Find(W::Name)) : nullptr;
    if (window == nullptr || !(window->*field)) {
        return nullptr;
    }
    return &(window->*field)->gameObject();
}

Net::BigInteger Coins() {
    if (!ManagersHolder::Contains<PlayerWallet>()) {
        return 0;
    }
    return ManagersHolder::GetManager<PlayerWallet>().GetCurrency(CurrencyType::Money);
}

int Progress() {
    if (!ManagersHolder::Contains<Core::DataSaver>()) {
        return 0;
    }
    // As the level flow reads it (a mended progress is 0); the flow itself says what it mended.
    Core::StoredValueRepairs ignored;
    return Core::StoredValues::Level(ManagersHolder::GetManager<Core::DataSaver>(), ignored);
}

} // namespace

SimRunner::SimRunner(SimOptions options, std::FILE* out)
    : _options(std::move(options)), _out(out), _progress(stderr, "levels") {}

SimRunner::~SimRunner() = default;

void SimRunner::InstallPlayers(Engine& engine) {
    // A script replaces the flying only; the folding, like the windows, is played for it, except in a
    // recorded session, which holds the player's every move.
    if (!_options.useScript) {
        engine.AddSystem<TimedPlayer>(std::make_unique<FlightBot>(_finger, _options.policy, _options.seed),
                                      _botClock);
    }
    if (_options.frames.empty()) {
        engine.AddSystem<TimedPlayer>(std::make_unique<FoldBot>(_finger), _botClock);
    }
    // The players of other scenes join here, each an EngineSystem that acts while its scene is active
    // and touches the game only through `_finger`.
}

int SimRunner::Run() {
    Engine engine;
    Random::InitState(_options.seed);
    Sdk::SdkRegistry::SetAdMediation(std::make_shared<Sdk::AdMediationStandIn>(_options.adNetwork));
    // Players and the script come before the event system, so that their input reaches the game in the
    // same frame, as in `play`; the event system itself exists before the first frame, since no system
    // may join while frames run.
    InstallPlayers(engine);
    if (_options.useScript) {
        engine.AddSystem<InputScript>(_options.script);
        engine.PlayFrameLengths(_options.frames);
        for (const auto& step : _options.script) {
            if (step.kind == InputScript::Step::Kind::Tap) {
                _scriptTaps.insert(step.path.substr(step.path.find_last_of('/') + 1));
            }
        }
    }
    EventSystem::Get();
    Preferences::SaveOnQuit(engine);
    AudioSystem::Install(engine, AudioOutput::Null);
    Content::RegisterScenes(engine.scenes());
    EventToken sceneToken = engine.scenes().activeSceneChanged.Add(
        [this](Scene previous, Scene next) { OnSceneChanged(std::move(previous), std::move(next)); });
    engine.StartScene(Content::BootScene::Name);

    for (int frame = 0; !_done && !engine.quitRequested(); ++frame) {
        if (frame % 60 == 0) {
            ShowProgress();
        }
        {
            BotClock::Scope playing(_botClock);
            _finger.Frame();
            Observe();
        }
        if (_done) {
            break;
        }
        engine.Step(engine.NextFrameLength());
    }
    engine.scenes().activeSceneChanged.Remove(sceneToken);
    if (_done && !engine.quitRequested()) {
        Settle(engine);
    }
    engine.NotifyQuit();
    if (_current && !_done) {
        Log::Warning("tolvane sim: the game quit during level {}", _current->result.level);
    }
    bool complete = int(_results.size()) >= _options.levels && !_failedRun;
    _progress.Clear();
    std::fprintf(_out, "%s\n", (_options.json ? _summary.ToJson() : _summary.ToText()).c_str());
    std::fflush(_out);
    return complete ? 0 : 1;
}

// The last level's progress was handed to the autosave as the scene reloaded. Frames run only until the
// autosave has started its write; then no game time passes, so nothing new is asked for: the runner
// waits on the worker and runs the writes' completions, each of which starts the one more write that was
// asked for while it ran, until none is left and the last state is on disk.
void SimRunner::Settle(Engine& engine) {
    if (!ManagersHolder::Contains<Core::DataStorage::DataSaveSystem>()) {
        return;
    }
    auto& saves = ManagersHolder::GetManager<Core::DataStorage::DataSaveSystem>();
    auto* watcher = ManagersHolder::Contains<Core::DataStorage::DataSaveWatcher>()
                        ? &ManagersHolder::GetManager<Core::DataStorage::DataSaveWatcher>()
                        : nullptr;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(SettleSeconds);
    for (int frames = 0; watcher != nullptr && watcher->saveRequired() && frames < 10; ++frames) {
        engine.Step(engine.frameDuration());
    }
    Scheduler& scheduler = engine.scheduler();
    while (saves.isWriting() && std::chrono::steady_clock::now() < deadline) {
        engine.worker().WaitIdle();
        // The completions only: the frame and the game time stay where they are.
        scheduler.ResumePhase(scheduler.frame(), scheduler.timeTicks());
    }
    if (saves.isWriting()) {
        Log::Warning("tolvane sim: no save file write finished within {} s after the last level",
                     SettleSeconds);
    }
}

void SimRunner::OnSceneChanged(Scene previous, Scene next) {
    if (_current && previous.handle == _current->sceneHandle) {
        EndLevel();
    }
    if (next.name == FlightScene && !_done) {
        BeginLevel(next);
    }
}

void SimRunner::BeginLevel(const Scene& scene) {
    _current.emplace();
    _current->sceneHandle = scene.handle;
    if (auto* flow = FindInScene<Gameplay::Fly::LevelController>(Engine::Current().scenes().active())) {
        _current->result.level = flow->LevelId();
        _current->result.index =
            flow->levels.empty() ? 0 : int(size_t(flow->levelIndex()) % flow->levels.size());
    } else {
        int progress = Progress();
        size_t count = Content::Flight::Levels().size();
        _current->result.level = progress + 1;
        _current->result.index = count > 0 ? int(size_t(progress) % count) : 0;
    }
    _current->simStart = Time::time();
    _current->wallStart = std::chrono::steady_clock::now();
    _current->botStartMs = _botClock.milliseconds();
    _tappableSince.clear();
}

void SimRunner::EndLevel() {
    Current& level = *_current;
    if (level.result.result.empty()) {
        level.result.result = "left"; // the scene went away with no result shown
    }
    level.track.End(Time::time());
    Net::BigInteger coins = Coins();
    level.result.coins = coins.ToString();
    if (level.result.result == "completed" && !level.coinsBefore.empty()) {
        level.result.reward = (coins - Net::BigInteger::Parse(level.coinsBefore)).ToString();
    }
    level.result.simSeconds = Time::time() - level.simStart;
    level.result.wallMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - level.wallStart).count();
    level.result.botWallMs = std::min(_botClock.milliseconds() - level.botStartMs, level.result.wallMs);
    LevelResult result = level.result;
    _current.reset();
    Report(result);
}

void SimRunner::Report(const LevelResult& result) {
    _results.push_back(result);
    _summary.Add(result);
    _progress.Clear(); // the line is drawn again below the result
    std::fprintf(_out, "%s\n", (_options.json ? result.ToJson() : result.ToText()).c_str());
    std::fflush(_out);
    if (int(_results.size()) >= _options.levels) {
        _done = true;
    } else {
        ShowProgress(true);
    }
}

// On a terminal only (the progress line checks): levels done of all, their pace and the time left.
void SimRunner::ShowProgress(bool now) {
    int done = int(_results.size());
    _progress.Update(done, _options.levels, done, _options.levels, now);
}

void SimRunner::SnapshotCounts() {
    FlightView view = FlightPerception().Look();
    _current->result.livePlanes = view.livePlanes;
    _current->result.logicalCount = view.logicalCount;
}

// A result window counts for the level being played only when it opens during it: the previous
// level's complete window is still closing when the next level has loaded.
void SimRunner::OnWindowOpened(const std::string& name) {
    if (!_current || !_current->result.result.empty()) {
        return;
    }
    if (name == LevelCompleteWindow::Name) {
        _current->result.result = "completed";
        _current->coinsBefore = Coins().ToString();
        if (!_current->finished) {
            SnapshotCounts();
        }
    } else if (name == LevelFailWindow::Name) {
        _current->result.result = "failed";
        if (!_current->lost) {
            SnapshotCounts();
        }
    }
}

void SimRunner::Observe() {
    double now = Time::time();
    if (!_windowsSubscribed) {
        if (WindowsManager* windows = Windows()) {
            windows->WindowOpenedEvent.Add([this](std::string name) { OnWindowOpened(name); });
            _windowsSubscribed = true;
        }
    }
    TapWhenReady("privacy accept", WindowButton(&PrivacyPolicyWindow::acceptButton));
    // Not collecting: the bonus skin is bought by watching a video, which a simulated player skips.
    if (!TapWhenReady("unlocked continue", WindowButton(&PlaneUnlockedWindow::continueButton))) {
        TapWhenReady("unlocked collect", WindowButton(&PlaneUnlockedWindow::collectButton));
    }
    if (!_current) {
        if (now > _options.bootTimeoutSeconds) {
            Log::Error("tolvane sim: no flight level after {} s of game time (active scene \"{}\")",
                       _options.bootTimeoutSeconds, Engine::Current().scenes().active().name());
            _failedRun = true;
            _done = true;
        }
        return;
    }
    ObserveFlight();
    if (_current && !_done && now - _current->simStart > _options.levelTimeoutSeconds) {
        Log::Error("tolvane sim: level {} took more than {} s of game time", _current->result.level,
                   _options.levelTimeoutSeconds);
        _current->result.result = "timeout";
        _failedRun = true;
        EndLevel();
        _done = true;
    }
}

void SimRunner::ObserveFlight() {
    Current& level = *_current;
    SceneContent& scene = Engine::Current().scenes().active();
    if (!level.finishSubscribed) {
        if (auto* finish = FindInScene<Gameplay::Fly::FinishLine>(scene)) {
            // Subscribed before the level flow, so the counts are those the reward is computed from.
            level.finishToken = finish->FinishedEvent.Add([this] {
                if (_current && !_current->finished) {
                    _current->finished = true;
                    SnapshotCounts();
                    _current->track.End(Time::time());
                }
            });
            level.finishSubscribed = true;
        }
    }
    if (!level.groupSubscribed) {
        if (auto* group = FindInScene<Gameplay::Fly::PlanesManager>(scene)) {
            // The counts of a lost level are those of the moment the last plane went, before a ring
            // met in the same step adds planes to the stopped group.
            Ref<Gameplay::Fly::PlanesManager> handle(group);
            group->PlanesUpdated.Add([this, handle] {
                if (_current && !_current->finished && !_current->lost && handle &&
                    handle->PlanesCount() == 0) {
                    _current->lost = true;
                    _current->result.livePlanes = 0;
                    _current->result.logicalCount = handle->bonusManager().PlanesCount();
                    _current->track.End(Time::time());
                }
            });
            level.groupSubscribed = true;
        }
    }
    level.track.Observe(scene, Time::time());
    if (level.started && level.result.result.empty()) {
        WatchGroup(scene);
    }
    if (level.result.result == "completed" && !level.resultTapped) {
        level.resultTapped = TapWhenReady("continue", WindowButton(&LevelCompleteWindow::continueButton));
    } else if (level.result.result == "failed" && !level.resultTapped) {
        level.resultTapped = TapWhenReady("retry", WindowButton(&LevelFailWindow::retryButton));
        if (level.resultTapped && _options.moveOn && ManagersHolder::Contains<Core::DataSaver>()) {
            // As a tester's skip: the reloaded scene reads the next level from the progress.
            // The level's number is its progress plus one: the next level's progress.
            ManagersHolder::GetManager<Core::DataSaver>().PutData("Level",
                                                                  Net::Box(int32_t(level.result.level)));
        }
    }
    if (!level.started && level.result.result.empty()) {
        WindowsManager* windows = Windows();
        if (windows == nullptr || !windows->IsAnyWindowOpened()) {
            if (const GameObject* start = FindStartButton(scene)) {
                if (TapWhenReady("start", start)) {
                    level.started = true;
                }
            }
        }
    }
}

// From the start tap to the result window the camera must show the group, with nothing in front of it.
void SimRunner::WatchGroup(SceneContent& scene) {
    Current& level = *_current;
    GroupSight::Frame frame = _sight.Look(scene);
    level.result.groupOffscreenFrames += frame.offscreen ? 1 : 0;
    level.result.groupHiddenFrames += frame.hidden ? 1 : 0;
    if ((frame.offscreen || frame.hidden) && !level.sightReported) {
        level.sightReported = true; // once a level: enough to find the moment
        Log::Info("tolvane sim: level {} at {:.2f} s: the group is {}", level.result.level,
                  Time::time() - level.simStart,
                  frame.offscreen ? std::string("out of view")
                                  : "hidden by '" + (frame.blocker ? frame.blocker->name() : "?") + "'");
    }
}

bool SimRunner::TapWhenReady(const std::string& key, const GameObject* target) {
    if (target != nullptr && LeftToScript(*target)) {
        return false;
    }
    return TapWhenReady(key, target != nullptr ? Finger::TapPoint(*target) : std::nullopt);
}

// What the script taps itself, the runner leaves to it, so that the script's steps meet the game as in
// `play`; a recorded session plays everything until its frames run out.
bool SimRunner::LeftToScript(const GameObject& target) const {
    if (!_options.frames.empty() && Engine::Current().frameLengthsLeft() > 0) {
        return true;
    }
    return _scriptTaps.contains(target.name());
}

bool SimRunner::TapWhenReady(const std::string& key, const std::optional<Vector2>& point) {
    if (!point) {
        _tappableSince.erase(key);
        return false;
    }
    double now = Time::time();
    auto [it, fresh] = _tappableSince.try_emplace(key, now);
    if (fresh || now - it->second < ReactionSeconds || _finger.down()) {
        return false;
    }
    _tappableSince.erase(it);
    _finger.TapAt(*point);
    return true;
}

} // namespace App::Sim
