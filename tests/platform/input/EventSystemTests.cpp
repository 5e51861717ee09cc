/*
 * Drives the event system with made-up pointer input and checks which components hear of it, then
 * turns to the scripts that tap elements by path. A widget is a game object paired with a
 * rectangle in the fixture's raycaster. The pointer tests queue one input, run one frame so that
 * it is dispatched, and then read what the receivers noted. The parser tests at the end use no
 * engine: they compare error messages, or a session before and after it is written and read back.
 */
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/input/EventSystem.h"
#include "platform/input/InputScript.h"
#include "platform/input/PointerHandlers.h"
#include "support/EngineFixture.h"
#include "support/RectRaycaster.h"

#include <map>

using namespace Platform;

namespace {

// Handles the whole course of a press in one component, so that a single list shows how click and
// drag callbacks interleave. The potential-drag callback adds nothing to the list, which is why
// the expected sequences go straight from "down" to "begin".
class Probe : public Component,
              public IPointerDownHandler,
              public IPointerUpHandler,
              public IPointerClickHandler,
              public IInitializePotentialDragHandler,
              public IBeginDragHandler,
              public IDragHandler,
              public IEndDragHandler {
public:
    std::vector<std::string> seen;
    bool thresholdOff = false;
    void OnPointerDown(PointerEventData&) override { seen.push_back("down"); }
    void OnPointerUp(PointerEventData&) override { seen.push_back("up"); }
    void OnPointerClick(PointerEventData&) override { seen.push_back("click"); }
    void OnInitializePotentialDrag(PointerEventData& data) override {
        if (thresholdOff) {
            // Comes before any drag has begun, so the very first move can start one: with the
            // press at x 100, a move to 101 already gives "begin" and "drag 1".
            data.useDragThreshold = false;
        }
    }
    void OnBeginDrag(PointerEventData&) override { seen.push_back("begin"); }
    void OnDrag(PointerEventData& data) override {
        // Measured from the press, not from the previous move: after a press at 100, moves to 115
        // and 120 give 15 and 20, not 15 and 5. The cast drops any fraction.
        seen.push_back("drag " + std::to_string(int(data.position.x - data.pressPosition.x)));
    }
    void OnEndDrag(PointerEventData&) override { seen.push_back("end"); }
};

// Counts clicks and can be switched to refuse them, which is what the script's "not interactable"
// answer depends on.
class Clickable : public Component, public IPointerClickHandler, public IInteractable {
public:
    int clicks = 0;
    bool interactable = true;
    void OnPointerClick(PointerEventData&) override { ++clicks; }
    bool IsInteractable() const override { return interactable; }
};

// Has no handler interface: it can be hit by a raycast but has nothing to receive a click with.
class Blocker : public Component {};

using Seen = std::vector<std::string>;

class EventSystemTest : public Testing::EngineTest {
protected:
    Testing::RectRaycaster raycaster;
    // Bound while the fixture is constructed, after its EngineTest base and before SetUp runs.
    EventSystem& events = EventSystem::Get();

    void SetUp() override { events.AddRaycaster(raycaster); }
    // Makes the object, at the root or under the parent, and registers its rectangle before adding
    // the component. Call order matters where rectangles overlap: the tests make the lower widget
    // first and expect the later one to take the pointer.
    template <class T>
    T* Widget(const std::string& name, Vector2 min, Vector2 max, Transform* parent = nullptr) {
        auto* object = parent ? GameObject::Create(name, *parent) : GameObject::Create(name);
        raycaster.areas.push_back({object, min, max});
        return object->AddComponent<T>();
    }
    // Enqueue alone delivers nothing to the receivers; the frame does. Each call is therefore
    // exactly one frame, and flags such as pointerDownThisFrame can be read right after it.
    void Pointer(PointerAction action, Vector2 at) {
        events.Enqueue({action, at});
        Frame();
    }
};

TEST_F(EventSystemTest, ClickNeedsPressAndReleaseOnTheSameReceiver) {
    auto* a = Widget<Probe>("A", {0, 0}, {100, 100});
    auto* b = Widget<Probe>("B", {200, 0}, {300, 100});
    Pointer(PointerAction::Down, {50, 50});
    EXPECT_TRUE(events.pointerDownThisFrame());
    EXPECT_TRUE(events.pointerPressed());
    // Released 5 pixels from the press: a click asks for the same receiver, not the same point.
    Pointer(PointerAction::Up, {55, 50});
    EXPECT_EQ(a->seen, (Seen{"down", "up", "click"}));

    // Released over another receiver: the release still goes to the pressed one, and nobody clicks.
    a->seen.clear();
    Pointer(PointerAction::Down, {50, 50});
    Pointer(PointerAction::Up, {250, 50});
    EXPECT_EQ(a->seen, (Seen{"down", "up"}));
    EXPECT_TRUE(b->seen.empty());
    EXPECT_TRUE(events.pointerUpThisFrame());
    // A frame without input, to show that the release flag does not outlast its own frame.
    Frame();
    EXPECT_FALSE(events.pointerUpThisFrame());
}

// Takes presses on the bottom strip (as the banner ad does).
struct StripTaker final : IPointerTaker {
    // The bound is exclusive: a press at y 10 is taken, while one at exactly 20 would be the
    // game's.
    bool TakesPress(const Vector2& position) override { return position.y < 20; }
};

TEST_F(EventSystemTest, APressTakenOverTheGameNeverReachesItYetIsSeenAsDispatched) {
    auto* under = Widget<Probe>("Under", {0, 0}, {100, 100});
    auto taker = std::make_shared<StripTaker>();
    // The event system must not keep the taker alive. The reset further down is all that ends it,
    // with no second SetPointerTaker call.
    events.SetPointerTaker(taker);
    std::vector<PointerAction> dispatched;
    auto connection =
        events.dispatched.Connect([&](const PointerInput& input) { dispatched.push_back(input.action); });

    // Pressed on the strip and dragged up into the game: none of it is the game's, nor a later drag.
    Pointer(PointerAction::Down, {50, 10});
    // At y 60 TakesPress would answer false, yet the move and the release stay away from the game:
    // the answer given at the press holds for the whole gesture.
    Pointer(PointerAction::Move, {50, 60});
    Pointer(PointerAction::Up, {50, 60});
    EXPECT_TRUE(under->seen.empty());
    EXPECT_FALSE(events.pointerPressed());
    EXPECT_EQ(dispatched.size(), 3u) << "a recording must hold the presses the ads took";

    // A press beside the strip is the game's as before.
    Pointer(PointerAction::Down, {50, 50});
    Pointer(PointerAction::Up, {50, 50});
    EXPECT_EQ(under->seen, (Seen{"down", "up", "click"}));

    // Gone with its owner: then the strip is the game's too.
    taker.reset();
    under->seen.clear();
    Pointer(PointerAction::Down, {50, 10});
    Pointer(PointerAction::Up, {50, 10});
    EXPECT_EQ(under->seen, (Seen{"down", "up", "click"}));
}

TEST_F(EventSystemTest, DragBeginsPastTheThresholdUnlessTheHandlerSwitchesItOff) {
    struct Case {
        bool thresholdOff;
        // Offsets in x from the press at 100, not steps between moves: {5, 9, 15, 20} visits 105,
        // 109, 115 and 120.
        std::vector<float> moves;
        Seen expected;
    };
    // In the first case 5 and 9 stay within the threshold and leave no trace; 15 passes it, and
    // that one move reports both "begin" and "drag 15". Once a drag has begun, the release gives
    // "up" and "end" but no click.
    const Case cases[] = {
        {false, {5, 9, 15, 20}, {"down", "begin", "drag 15", "drag 20", "up", "end"}},
        {true, {1, 3}, {"down", "begin", "drag 1", "drag 3", "up", "end"}},
        {false, {4}, {"down", "up", "click"}}, // never dragged: still a click
    };
    for (const Case& c : cases) {
        auto* probe = Widget<Probe>("Surface", {0, 0}, {1080, 1920});
        probe->thresholdOff = c.thresholdOff;
        Pointer(PointerAction::Down, {100, 100});
        for (float dx : c.moves) {
            Pointer(PointerAction::Move, {100 + dx, 100});
        }
        // Released where the last move ended, so the release adds no distance of its own.
        Pointer(PointerAction::Up, {100 + c.moves.back(), 100});
        EXPECT_EQ(probe->seen, c.expected) << "threshold off: " << c.thresholdOff;
        // The area goes before its object, so the frame after the destroy cannot hit the old
        // surface and the next case starts with only its own.
        raycaster.areas.clear();
        Object::Destroy(&probe->gameObject());
        Frame();
    }
}

TEST_F(EventSystemTest, TopmostReceiverTakesThePointerAndHandlersAreFoundUpTheTree) {
    auto* back = Widget<Clickable>("Back", {0, 0}, {500, 500});
    auto* button = Widget<Clickable>("Button", {100, 100}, {200, 200});
    // A label over the button without handlers of its own: the click reaches the button through it.
    auto* label = GameObject::Create("Label", button->transform());
    // Registered by hand because Widget would also add a component, and the label must have none
    // that handles clicks.
    raycaster.areas.push_back({label, {120, 120}, {180, 180}});
    // This point lies in all three rectangles. The label is hit, the search climbs to its parent,
    // and Back, which is no ancestor of the label, gets nothing.
    Pointer(PointerAction::Down, {150, 150});
    Pointer(PointerAction::Up, {150, 150});
    EXPECT_EQ(button->clicks, 1);
    EXPECT_EQ(back->clicks, 0);
    Pointer(PointerAction::Down, {400, 400});
    Pointer(PointerAction::Up, {400, 400});
    EXPECT_EQ(back->clicks, 1);
}

TEST_F(EventSystemTest, ScriptTapsByPathAndReportsWhatItSkips) {
    auto* window = GameObject::Create("PrivacyPolicyWindow");
    auto* accept = Widget<Clickable>("acceptButton", {100, 100}, {300, 200}, &window->transform());
    auto* locked = Widget<Clickable>("lockedButton", {400, 100}, {600, 200}, &window->transform());
    locked->interactable = false;
    auto* hidden = Widget<Clickable>("hiddenButton", {700, 100}, {800, 200}, &window->transform());
    hidden->gameObject().SetActive(false);
    auto* covered = Widget<Clickable>("coveredButton", {100, 500}, {300, 600}, &window->transform());
    // Spans y 400 to 700 and so hides coveredButton at 500 to 600, but leaves the buttons at 100
    // to 200 free.
    Widget<Blocker>("Overlay", {0, 400}, {1080, 700});

    engine->AddSystem<InputScript>(InputScript::Parse(R"([
        {"at": 0.1, "tap": "PrivacyPolicyWindow/acceptButton"},
        {"at": 0.2, "tap": "lockedButton"},
        {"at": 0.2, "tap": "hiddenButton"},
        {"at": 0.2, "tap": "Nowhere/button"},
        {"at": 0.2, "tap": "coveredButton"},
        {"at": 0.3, "focus": false}
    ])"));
    // Runs past the last step at 0.3, so every step has come due before the checks.
    engine->RunFor(0.5);
    EXPECT_EQ(accept->clicks, 1);
    // Counts only go up from zero, so a sum of zero means that none of the three was clicked.
    EXPECT_EQ(locked->clicks + hidden->clicks + covered->clicks, 0);
    EXPECT_TRUE(log.Contains("\"lockedButton\" skipped: the element is not interactable"));
    EXPECT_TRUE(log.Contains("\"hiddenButton\" skipped: the element is inactive"));
    EXPECT_TRUE(log.Contains("\"Nowhere/button\" skipped: no such element"));
    EXPECT_TRUE(log.Contains("\"coveredButton\" skipped: the element is not interactable (\"Overlay\""));
    EXPECT_FALSE(engine->hasFocus());
}

TEST(InputScript, ParseErrorsNameTheStep) {
    // Each pair is a text and a fragment its error must contain. Steps and frames are numbered
    // from 0, so a fault in the second frame length reads "frame 1".
    const std::pair<const char*, const char*> cases[] = {
        {"{}", "needs both \"frames\" and \"steps\""},
        {"7", "list of steps"},
        {"{\"frames\": [0.02], \"steps\": [], \"speed\": 2}", "unknown key \"speed\""},
        {"{\"frames\": [0.02, -1], \"steps\": []}", "frame 1: must be a number of seconds"},
        {"{\"frames\": 0.02, \"steps\": []}", "\"frames\" must be a list"},
        {"{\"frames\": [], \"steps\": [{\"at\": 1}]}", "step 0: needs exactly one"},
        {"[{\"at\": 1}]", "step 0: needs exactly one"},
        {"[{\"tap\": \"a\"}, {\"at\": -1, \"tap\": \"b\"}]", "step 1: \"at\""},
        {"[{\"down\": [1]}]", "step 0: \"down\" must be [x, y]"},
        {"[{\"tap\": \"a\", \"up\": [1, 2]}]", "exactly one"},
        {"[", "not valid JSON"},
    };
    for (const auto& [text, fragment] : cases) {
        try {
            InputScript::Parse(text);
            // Reached only if the text was accepted. An exception of another type is not caught
            // here and ends the test.
            ADD_FAILURE() << text;
        } catch (const InputScriptError& error) {
            EXPECT_NE(std::string(error.what()).find(fragment), std::string::npos) << error.what();
        }
    }
    EXPECT_EQ(InputScript::Parse("[{\"at\": 2, \"up\": [3, 4]}]").front().position, Vector2(3, 4));
}

TEST(InputScript, ARecordedSessionReadsBackAsWritten) {
    InputScript::Script script;
    // The step times below fall on frame ends: 0.016667 + 0.001 = 0.017667, and adding 0.333333
    // gives 0.351.
    script.frames = {0.016667, 0.001, 0.333333};
    InputScript::Step down;
    down.at = 0.017667;
    down.kind = InputScript::Step::Kind::Down;
    down.position = {540.5f, 900};
    InputScript::Step focus;
    focus.at = 0.351;
    focus.kind = InputScript::Step::Kind::Focus;
    focus.focus = false;
    script.steps = {down, focus};
    InputScript::Script read = InputScript::ParseScript(InputScript::Write(script));
    // Compared exactly, without a tolerance: the written text has to carry enough digits to give
    // back the same doubles.
    EXPECT_EQ(read.frames, script.frames);
    ASSERT_EQ(read.steps.size(), 2u);
    EXPECT_EQ(read.steps[0].at, down.at);
    EXPECT_EQ(read.steps[0].kind, InputScript::Step::Kind::Down);
    EXPECT_EQ(read.steps[0].position, down.position);
    EXPECT_EQ(read.steps[1].kind, InputScript::Step::Kind::Focus);
    EXPECT_FALSE(read.steps[1].focus);
    EXPECT_TRUE(InputScript::ParseScript("[{\"at\": 1, \"tap\": \"a\"}]").frames.empty()); // the plain list
}

} // namespace
