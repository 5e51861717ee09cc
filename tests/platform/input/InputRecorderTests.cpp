#include "platform/device/Screen.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/input/EventSystem.h"
#include "platform/input/InputRecorder.h"
#include "platform/input/InputScript.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace Platform;

namespace {

// What the game saw, frame by frame: pointer input, focus changes and physics steps.
class Witness : public Component {
public:
    explicit Witness(std::vector<std::string>& journal) : _journal(journal) {}
    void OnApplicationFocus(bool hasFocus) override { Note(hasFocus ? "focus" : "blur"); }
    void FixedUpdate() override { Note("step"); }
    void Note(const std::string& what) {
        std::ostringstream line;
        line << Time::frameCount() << " " << Time::timeTicks() << " " << what;
        _journal.push_back(line.str());
    }

private:
    std::vector<std::string>& _journal;
};

// Stands in for the window: in the input phase of given frames it hands over pointer input and focus
// changes, as the window does with what the player did.
class FakeWindow final : public EngineSystem {
public:
    std::function<void(uint64_t frame)> onInput;
    void OnInput() override { onInput(Engine::Current().frameCount()); }
};

struct Session {
    std::vector<std::string> journal;
    std::unique_ptr<Engine> engine = std::make_unique<Engine>();
    Witness* witness = nullptr;

    // `input` adds what feeds the event system, which comes after it.
    explicit Session(const std::function<void(Engine&)>& addInput) {
        addInput(*engine);
        witness = GameObject::Create("Witness")->AddComponent<Witness>(journal);
        EventSystem::Get().dispatched.Add([this](PointerInput input) {
            const char* names[] = {"down", "move", "up"};
            std::ostringstream what;
            what << names[int(input.action)] << " " << input.position.x << "," << input.position.y;
            witness->Note(what.str());
        });
    }
};

// A player at a window of half the script's size: frames of uneven length, as the clock measured them,
// input arriving as the window hands it over, a focus change. The recording replays headless to the same
// game, frame for frame.
TEST(InputRecorder, ARecordedSessionReplaysFrameForFrame) {
    Tests::TempDataFolder folder;
    const auto file = folder.File("session.json");
    const double lengths[] = {0.0004, 0.0161, 0.0172, 0.0333, 0.0158, 0.3333, 0.0167, 0.0169, 0.0049, 0.0167};
    std::vector<std::string> live;
    {
        FakeWindow* window = nullptr;
        Session session([&](Engine& engine) { window = &engine.AddSystem<FakeWindow>(); });
        Screen::SetSize(540, 960);
        session.engine->AddSystem<InputRecorder>(file);
        window->onInput = [&](uint64_t frame) {
            auto& events = EventSystem::Get();
            if (frame == 3) {
                events.Enqueue({PointerAction::Down, {270, 300}});
            } else if (frame == 4 || frame == 5) {
                events.Enqueue({PointerAction::Move, {270.0f + 7.5f * float(frame - 1), 300}});
            } else if (frame == 7) {
                session.engine->SetApplicationFocus(false);
                events.Enqueue({PointerAction::Up, {300, 300}});
            } else if (frame == 9) {
                session.engine->SetApplicationFocus(true);
            }
        };
        for (double length : lengths) {
            session.engine->Step(length);
        }
        session.engine->NotifyQuit();
        live = session.journal;
        Screen::SetSize(Screen::DefaultWidth, Screen::DefaultHeight);
    }
    InputScript::Script script = InputScript::LoadScript(file);
    ASSERT_EQ(script.frames.size(), std::size(lengths));
    for (size_t frame = 0; frame < std::size(lengths); ++frame) {
        EXPECT_NEAR(script.frames[frame], lengths[frame], 1e-6);
    }
    ASSERT_EQ(script.steps.size(), 6u);                     // down, two moves, focus lost, up, focus back
    EXPECT_EQ(script.steps[0].position, Vector2(540, 600)); // in script pixels

    Session replay([&](Engine& engine) { engine.AddSystem<InputScript>(script.steps); });
    replay.engine->PlayFrameLengths(script.frames);
    replay.engine->Run({.measure = false, .pace = false, .untilFramesPlayed = true});
    EXPECT_EQ(replay.engine->frameCount(), std::size(lengths));
    // The replay's screen is the script's own, twice the window's size.
    std::vector<std::string> expected;
    for (const std::string& line : live) {
        std::string scaled = line;
        for (auto [from, to] : {std::pair{"270,300", "540,600"}, std::pair{"292.5,300", "585,600"},
                                std::pair{"300,300", "600,600"}}) {
            if (auto at = scaled.find(from); at != std::string::npos) {
                scaled.replace(at, std::string(from).size(), to);
            }
        }
        expected.push_back(scaled);
    }
    EXPECT_EQ(replay.journal, expected);
}

} // namespace
