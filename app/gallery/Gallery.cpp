/*
 * Takes pictures of the game's screens at several window sizes and records the layout problems
 * found on each. The parent process goes through Run, which starts this same program once per size
 * through Spawn and waits for it. The child enters Run with `single` set and goes on to RunOne,
 * which prepares a temporary data folder and lets a Tour play. The two processes share only files:
 * the child leaves its problems in layout-part.json, and the parent merges that into layout.json
 * and deletes it. Within a Tour, game time passes only through Frame, and Capture must have taken
 * its pictures before WriteContactSheet reads them back.
 */
#include "app/gallery/Gallery.h"

#include "app/gallery/LayoutCheck.h"
#include "app/sim/Finger.h"
#include "app/sim/FlightBot.h"
#include "app/sim/FoldBot.h"
#include "content/BootScene.h"
#include "content/NoAdsWindowTemplate.h"
#include "content/Scenes.h"
#include "content/Theme.h"
#include "core/audio/SettingsWindow.h"
#include "core/registry/ManagersHolder.h"
#include "core/ui/windows/WindowsManager.h"
#include "core/wallet/PlayerWallet.h"
#include "gameplay/skins/BonusSkinsManager.h"
#include "gameplay/skins/SkinType.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/input/EventSystem.h"
#include "platform/render/PngFile.h"
#include "platform/render/gles/SdlWindow.h"
#include "platform/render/text/FontFaces.h"
#include "platform/sdk/AdMediationStandIn.h"
#include "platform/sdk/SdkRegistry.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/ScrollRect.h"
#include "services/ads/AppLovinAds.h"
#include "ui/windows/LevelCompleteWindow.h"
#include "ui/windows/PrivacyPolicyWindow.h"
#include "ui/windows/ShopWindow.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <spawn.h>
#include <sys/wait.h>

// posix_spawn takes the environment as an argument, so each child gets the parent's variables,
// SDL_VIDEODRIVER and DISPLAY among them.
extern char** environ;

namespace App::Gallery {
using namespace Platform;
using Core::ManagersSystem::ManagersHolder;
using Core::UI::Windows::WindowsManager;

namespace {

std::string SizeName(const std::pair<int, int>& size) {
    return fmt::format("{}x{}", size.first, size.second);
}

// One size: the game played through its screens.
class Tour {
public:
    Tour(std::filesystem::path folder, int width, int height)
        : _folder(std::move(folder)), _width(width), _height(height), _font(FontFaces::Files(), false) {}

    int Play();

private:
    // The finger goes before the engine, so what it does is there for this step. Time advances by
    // the engine's own frame length, not by the clock, so waits are counted in game seconds.
    void Frame() {
        _finger.Frame();
        _engine.Step(_engine.frameDuration());
    }
    // Plays whole frames until the asked time is covered: with frames of 0.02 s, 0.05 s takes
    // three.
    void Run(double seconds) {
        for (double t = 0; t < seconds; t += _engine.frameDuration()) {
            Frame();
        }
    }
    // The condition is tested before each frame, so one that already holds costs no time. The
    // timeout is in game seconds too.
    bool RunUntil(const std::function<bool()>& done, double timeout) {
        for (double t = 0; t < timeout; t += _engine.frameDuration()) {
            if (done()) {
                return true;
            }
            Frame();
        }
        // The last frame may have met the condition after its test in the loop, so it is asked
        // once more.
        return done();
    }
    // Null while no windows manager is registered; Opened can therefore be polled from the first
    // frame on.
    WindowsManager* Windows() {
        return ManagersHolder::Contains<WindowsManager>() ? &ManagersHolder::GetManager<WindowsManager>()
                                                          : nullptr;
    }
    bool Opened(const char* name) {
        WindowsManager* windows = Windows();
        return windows != nullptr && windows->IsWindowOpened(name);
    }
    std::string Scene() { return _engine.scenes().active().name(); }
    // Asks the ad network rather than the game whether the strip is taken. Play must have set
    // `_network` before.
    bool BannerShown() {
        auto state = _network->screenState();
        return state.banner.has_value();
    }
    // No frame runs between the picture and the check, so both describe the same moment. A name
    // used again overwrites the file and its problems but keeps its first place in the contact
    // sheet.
    void Capture(const std::string& screen) {
        std::filesystem::path file = _folder / (screen + ".png");
        _window->SaveScreenshot(file);
        auto taken = std::find_if(_shots.begin(), _shots.end(),
                                  [&](const auto& shot) { return shot.first == screen; });
        if (taken == _shots.end()) {
            _shots.push_back({screen, file});
        }
        _problems[screen] = CheckLayout(_width, _height, BannerShown(), _font);
        for (const auto& problem : _problems[screen]) {
            Log::Warning("gallery {}x{} {}: {}", _width, _height, screen, problem);
        }
    }
    // `settle` is the time the window gets before its picture. The second after closing keeps it
    // out of the next one. Without a windows manager nothing is taken.
    void OpenAndCapture(const char* window, Core::UI::Windows::WindowArgs args, const std::string& screen,
                        double settle = 1.5) {
        if (WindowsManager* windows = Windows()) {
            windows->Open(window, std::move(args));
            Run(settle);
            Capture(screen);
            windows->Close(window);
            Run(1.0);
        }
    }
    void WriteContactSheet();

    std::filesystem::path _folder;
    int _width, _height;
    SdfFont _font;
    Engine _engine;
    Sim::Finger _finger;
    std::shared_ptr<Sdk::AdMediationStandIn> _network;
    // Set by SdlWindow::Open in Play; the tour never deletes it.
    Gles::SdlWindow* _window = nullptr;
    // Screen names with their files, in the order first taken, which is also their order on the
    // contact sheet.
    std::vector<std::pair<std::string, std::filesystem::path>> _shots;
    // Has an entry for every captured screen, with an empty list where nothing was found, so the
    // JSON names those screens too.
    std::map<std::string, std::vector<std::string>> _problems;
};

int Tour::Play() {
    // The tour keeps its own pointer to the registered network: it reads the banner's state from
    // it and closes full-screen adverts through it.
    _network = std::make_shared<Sdk::AdMediationStandIn>(
        Sdk::AdNetworkSettings::Parse("fill=1,latency=0.2,fail=0,length=30,init=0.2"));
    Sdk::SdkRegistry::SetAdMediation(_network);
    Gles::SdlWindow::Settings settings;
    settings.width = _width;
    settings.height = _height;
    settings.hidden = true;
    std::string error;
    _window = Gles::SdlWindow::Open(_engine, settings, error);
    if (_window == nullptr) {
        Log::Error("tolvane gallery: no window: {}", error);
        return 1;
    }
    // Frames mostly just pass time here; the pictures are asked for one by one in Capture.
    _window->SetDrawEveryFrame(false);
    // Both bots get the same finger that the taps below use.
    _engine.AddSystem<Sim::FlightBot>(_finger, 1.0, 1);
    _engine.AddSystem<Sim::FoldBot>(_finger);
    // Fetched after the bots, in the order main.cpp keeps: the sources of input first, then the
    // event system that dispatches it in the same frame.
    EventSystem::Get();
    Preferences::SaveOnQuit(_engine);
    AudioSystem::Install(_engine, AudioOutput::Null);
    Content::RegisterScenes(_engine.scenes());
    _engine.StartScene(Content::BootScene::Name);

    // The first launch: privacy, loading, folding the first plane.
    if (RunUntil([&] { return Opened(UI::Windows::PrivacyPolicyWindow::Name); }, 10)) {
        Run(1.2);
        Capture("privacy");
        _finger.Tap("PrivacyPolicyWindow/acceptButton");
        Run(0.4);
        Capture("loading");
    }
    // A step that does not come in its time only loses its pictures; the tour goes on with the
    // next.
    if (RunUntil([&] { return Scene() == Sim::FoldBot::FoldScene; }, 15)) {
        Run(0.4); // the fold bot waits its reaction time before the first tap
        Capture("folding-start");
        auto* bot = _engine.GetSystem<Sim::FoldBot>();
        // The result is not looked at: after 20 s the picture is taken with however many taps
        // there were.
        RunUntil([&] { return bot->taps() >= 2; }, 20);
        Run(0.9);
        Capture("folding-mid");
    }
    // The folding ends in the flight scene; its last picture is the one after the last fold.
    std::string folding = Sim::FoldBot::FoldScene;
    if (auto* bot = _engine.GetSystem<Sim::FoldBot>(); bot != nullptr && Scene() == folding) {
        // `seen` is the last tap count and `since` the time passed after it changed. Nobody knows
        // beforehand which fold is the last, so a picture is taken after each one that is left
        // standing for 0.9 s, under one name, and the latest replaces the others.
        int seen = bot->taps();
        double since = 0;
        for (double t = 0; t < 60 && Scene() == folding; t += _engine.frameDuration()) {
            Frame();
            since += _engine.frameDuration();
            if (bot->taps() != seen) {
                seen = bot->taps();
                since = 0;
            }
            // The span is one and a half frames wide, so a step of one frame cannot jump over it;
            // with 0.02 s frames it runs from 0.90 to 0.93 s. The scene is asked again because the
            // frame just played may have left the folding.
            if (since > 0.9 && since < 0.9 + _engine.frameDuration() * 1.5 && Scene() == folding) {
                Capture("folding-end");
            }
        }
    }
    // Leaving the folding may pass through the boot scene, which does not count as arrived.
    RunUntil([&] { return Scene() != folding && Scene() != Content::BootScene::Name; }, 60);
    Run(1.5);
    Capture("flight-start");
    // A balance far beyond any counter: it must stay on its pill.
    if (ManagersHolder::Contains<PlayerWallet>()) {
        auto& wallet = ManagersHolder::GetManager<PlayerWallet>();
        const Net::BigInteger coins = wallet.GetCurrency(CurrencyType::Money);
        wallet.SetCurrency(CurrencyType::Money, Net::BigInteger::Pow(10, 30));
        Run(1.0);
        Capture("flight-start-rich");
        // The earned balance comes back, so the following screens show an ordinary amount.
        wallet.SetCurrency(CurrencyType::Money, coins);
        Run(1.0);
    }
    _finger.Tap("startButton");
    Run(4);
    Capture("flight");
    // The flight may end either way; 90 s without a result window skips these pictures.
    if (RunUntil([&] { return Opened(UI::Windows::LevelCompleteWindow::Name) || Opened("LevelFailWindow"); },
                 90)) {
        // Two moments of the same window: just after it opens, then once it has had time to
        // settle.
        Run(0.25);
        Capture("finish");
        Run(2.5);
        Capture(Opened("LevelFailWindow") ? "fail" : "level-complete");
    }
    // The rest are opened straight over the flight's start screen.
    if (WindowsManager* windows = Windows()) {
        // Either window may have ended the flight, so both are closed before others are opened.
        windows->Close(UI::Windows::LevelCompleteWindow::Name);
        windows->Close("LevelFailWindow");
        Run(1.5);
        auto& bonus = ManagersHolder::GetManager<Gameplay::BonusSkinsManager>();
        // Switched on for this one window only and set to false right after it.
        bonus.SetAllCompleted(true);
        OpenAndCapture(UI::Windows::LevelCompleteWindow::Name, {120, std::function<void()>([] {}), 7},
                       "level-complete-all-won", 3);
        bonus.SetAllCompleted(false);
        // Reuses the name "fail", so that picture exists even when the flight was won, and
        // replaces the earlier one when it was lost.
        OpenAndCapture("LevelFailWindow", {7, std::string("Level_01")}, "fail");
        OpenAndCapture("PlaneUnlockedWindow", {Gameplay::Skins::SkinType::Plane, 5, 5, nullptr, false},
                       "plane-unlocked");
        windows->Open(UI::Windows::ShopWindow::Name, {});
        Run(1.5);
        Capture("shop");
        // Scrolls the open shop to its end for a second picture. If the viewport is not found,
        // that picture shows the shop unscrolled.
        if (GameObject* viewport = GameObject::Find("ShopWindow/viewport")) {
            if (auto* scroll = viewport->GetComponent<ScrollRect>()) {
                scroll->SetOffset(scroll->maxOffset());
            }
        }
        Run(0.3);
        Capture("shop-bombs");
        windows->Close(UI::Windows::ShopWindow::Name);
        Run(1.0);
        OpenAndCapture(UI::Windows::SettingsWindow::Name, {}, "settings");
        OpenAndCapture(Content::NoAdsWindowName, {}, "no-ads");
        // This balance is not put back; RunOne deletes the data folder after the tour.
        ManagersHolder::GetManager<PlayerWallet>().SetCurrency(CurrencyType::Money,
                                                               Net::BigInteger::Pow(10, 30));
        Run(1.0);
        windows->Open(UI::Windows::ShopWindow::Name, {});
        Run(1.5);
        Capture("shop-rich");
        windows->Close(UI::Windows::ShopWindow::Name);
        Run(1.0);
    }
    Capture("banner");
    if (ManagersHolder::Contains<Core::Ads::AppLovinAds>()) {
        auto& ads = ManagersHolder::GetManager<Core::Ads::AppLovinAds>();
        for (auto [type, screen] : {std::pair{Core::Ads::AdType::Interstitial, "interstitial"},
                                    std::pair{Core::Ads::AdType::Rewarded, "rewarded-video"}}) {
            auto* component = ads.GetComponent(type);
            // Waits up to 10 s for an advert to be ready; a type without a component or without an
            // advert is skipped.
            if (component != nullptr && RunUntil([&] { return component->IsReady(); }, 10)) {
                component->ShowAd("gallery");
                Run(0.8);
                Capture(screen);
                // Closed through the network instead of waiting for the advert to run out, then
                // given a second before the next type.
                _network->CloseFullscreenAd();
                Run(1.0);
            }
        }
    }
    // Only after the last Capture, since it lays out the whole list of shots.
    WriteContactSheet();
    nlohmann::json part = nlohmann::json::object();
    int problems = 0;
    for (const auto& [screen, list] : _problems) {
        part[screen] = list;
        problems += int(list.size());
    }
    // The temporary stream is closed at the end of this statement, so the part is complete on disk
    // before the engine is told to quit.
    std::ofstream(_folder / "layout-part.json") << part.dump(2) << "\n";
    _engine.NotifyQuit();
    // The parent judges by the JSON part; of this code it only needs that the process ended by
    // itself.
    return problems == 0 ? 0 : 1;
}

// Every screen of this size side by side, a third of its size, in rows of six.
void Tour::WriteContactSheet() {
    constexpr int Columns = 6, Step = 3, Gap = 12;
    // Whole pixels only: 540x960 gives cells of 180x320 and a sheet 6 * 180 + 7 * 12 = 1164 wide.
    const int cellWidth = _width / Step, cellHeight = _height / Step;
    // Rounds up, so a started row counts: 18 shots take (18 + 5) / 6 = 3 rows, 19 take 4.
    const int rows = (int(_shots.size()) + Columns - 1) / Columns;
    const int sheetWidth = Columns * cellWidth + (Columns + 1) * Gap;
    const int sheetHeight = rows * cellHeight + (rows + 1) * Gap;
    std::vector<uint8_t> sheet(size_t(sheetWidth) * size_t(sheetHeight) * 4, 0);
    // An opaque background, seen in the gaps and in the unused cells of the last row.
    for (size_t i = 0; i + 3 < sheet.size(); i += 4) {
        sheet[i] = 40, sheet[i + 1] = 44, sheet[i + 2] = 56, sheet[i + 3] = 255;
    }
    for (size_t n = 0; n < _shots.size(); ++n) {
        int width = 0, height = 0;
        std::vector<uint8_t> shot = PngFile::Read(_shots[n].second, width, height);
        // At 540x960, shot 7 is in column 1 of row 1: left = 12 + 192 = 204, top = 12 + 332 = 344.
        const int left = Gap + int(n % Columns) * (cellWidth + Gap);
        const int top = Gap + int(n / Columns) * (cellHeight + Gap);
        for (int y = 0; y < cellHeight; ++y) {
            for (int x = 0; x < cellWidth; ++x) {
                // The average of the Step x Step pixels the cell's pixel stands for.
                int sum[4] = {0, 0, 0, 0};
                for (int sy = 0; sy < Step; ++sy) {
                    for (int sx = 0; sx < Step; ++sx) {
                        // Rows are counted with the picture's own width as read from the file. The
                        // clamping repeats the last row or column if the picture is smaller than
                        // the window size the cells were derived from.
                        size_t from = (size_t(std::min(y * Step + sy, height - 1)) * size_t(width) +
                                       size_t(std::min(x * Step + sx, width - 1))) *
                                      4;
                        for (int c = 0; c < 4; ++c) {
                            sum[c] += shot[from + size_t(c)];
                        }
                    }
                }
                size_t to = (size_t(top + y) * size_t(sheetWidth) + size_t(left + x)) * 4;
                for (int c = 0; c < 4; ++c) {
                    // Nine values of at most 255 sum to 2295, so the average fits a byte again.
                    sheet[to + size_t(c)] = uint8_t(sum[c] / (Step * Step));
                }
            }
        }
    }
    // Goes one level up, beside the size folders.
    PngFile::Write(_folder.parent_path() / fmt::format("contact-{}x{}.png", _width, _height), sheetWidth,
                   sheetHeight, sheet);
}

int RunOne(const Options& options) {
    // Only the first size is played, so `sizes` must not be empty.
    auto [width, height] = options.sizes.front();
    const std::filesystem::path folder = options.folder / SizeName(options.sizes.front());
    std::filesystem::create_directories(folder);
    // A fresh data folder: the tour starts as a first launch.
    std::string pattern = (std::filesystem::temp_directory_path() / "tolvane-gallery-XXXXXX").string();
    // mkdtemp writes the name it chose over the X's, so `pattern` holds the real path from here
    // on.
    if (mkdtemp(pattern.data()) == nullptr) {
        Log::Error("tolvane gallery: no temporary data folder");
        return 1;
    }
    const std::filesystem::path data = pattern;
    DataFolder::SetOverride(data);
    DataFolder::Ensure();
    // With neither a chosen driver nor a display, SDL is told to work offscreen; a driver the user
    // has set stays.
    if (std::getenv("SDL_VIDEODRIVER") == nullptr && std::getenv("DISPLAY") == nullptr) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    }
    // The theme names the font faces, and Tour's constructor loads its font from them, so this
    // comes first.
    Content::Theme::Get();
    // The Tour is a temporary: its engine is gone at the end of this line, before the data folder
    // is removed.
    int code = Tour(folder, width, height).Play();
    std::error_code ignored;
    // With an error code passed in, a failed removal neither throws nor changes the result.
    std::filesystem::remove_all(data, ignored);
    return code;
}

// Runs this program for one size, with the arguments as an array (no shell sees the folder's name).
int Spawn(const std::string& self, const Options& options, const std::pair<int, int>& size) {
    // `--single` makes the child play the size itself instead of spawning again.
    std::vector<std::string> args = {self,      "gallery",      options.folder.string(),
                                     "--sizes", SizeName(size), "--single"};
    std::vector<char*> argv;
    // The pointers lead into the strings of `args`, hence the reference; `args` must stay
    // unchanged until the spawn.
    for (auto& arg : args) {
        argv.push_back(arg.data());
    }
    // The argument array must end with a null pointer.
    argv.push_back(nullptr);
    pid_t child = 0;
    // posix_spawn returns an error number, not -1, so anything but zero is a failure.
    if (posix_spawn(&child, self.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
        return -1;
    }
    int status = 0;
    // Waiting here plays the sizes one after another. A child ended by a signal has no exit code
    // and counts as -1, which a real code, 0 to 255, never is.
    if (waitpid(child, &status, 0) < 0 || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

} // namespace

std::vector<std::pair<int, int>> DefaultSizes() {
    return {{540, 960}, {600, 800}, {540, 1170}, {1080, 1920}, {1080, 2340}, {1080, 2400}, {1536, 2048}};
}

// Items before a malformed one stay in `sizes` when this returns false, so callers should use it
// only on true.
bool ParseSizes(const std::string& text, std::vector<std::pair<int, int>>& sizes) {
    sizes.clear();
    size_t start = 0;
    // `<=` lets a trailing comma yield one more, empty item, which is then rejected; an empty text
    // fails the same way.
    while (start <= text.size()) {
        size_t end = text.find(',', start);
        std::string item = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        int width = 0, height = 0;
        char separator = 0, extra = 0;
        // Exactly three conversions are wanted: "540x" gives two, and "540x960p" gives four
        // because `extra` catches the rest.
        if (std::sscanf(item.c_str(), "%d%c%d%c", &width, &separator, &height, &extra) != 3 ||
            (separator != 'x' && separator != 'X') || width < 64 || height < 64 || width > 4096 ||
            height > 4096) {
            return false;
        }
        sizes.emplace_back(width, height);
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    return !sizes.empty();
}

int Run(const Options& options, const std::string& self) {
    if (options.single) {
        return RunOne(options);
    }
    std::filesystem::create_directories(options.folder);
    nlohmann::json layout = nlohmann::json::object();
    bool clean = true;
    for (const auto& size : options.sizes) {
        const std::string name = SizeName(size);
        std::printf("gallery: %s\n", name.c_str());
        // Flushed so that this line comes out before anything the child prints.
        std::fflush(stdout);
        int code = Spawn(self, options, size);
        std::ifstream part(options.folder / name / "layout-part.json");
        // A child that found problems exits with 1 but leaves a part; one that could not open its
        // window leaves none. The failure is noted as a problem of a screen called "tour", and the
        // other sizes still play.
        if (code < 0 || !part) {
            layout[name] = {{"tour", {"the game stopped before its screens were taken"}}};
            clean = false;
            continue;
        }
        layout[name] = nlohmann::json::parse(part, nullptr, false);
        // Merged, so only the pictures stay in the size's folder.
        std::filesystem::remove(options.folder / name / "layout-part.json");
        for (const auto& [screen, problems] : layout[name].items()) {
            clean = clean && problems.empty();
            for (const auto& problem : problems) {
                std::printf("  %s: %s\n", screen.c_str(), problem.get<std::string>().c_str());
            }
        }
    }
    std::ofstream(options.folder / "layout.json") << layout.dump(2) << "\n";
    std::printf("gallery: %s\n", clean ? "no layout problems" : "layout problems found (layout.json)");
    return clean ? 0 : 1;
}

} // namespace App::Gallery
