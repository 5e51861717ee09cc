/*
 * Exercises a debug panel over a registry of named options without opening a window. The fixture
 * registers properties and methods whose callbacks work on plain fields, so a test can act through
 * the registry, the panel or simulated ImGui input and then look at the fields. Errors thrown by
 * the callbacks are expected to end up in the panel, not in the caller. The panel depends on the
 * global development build flag, which the fixture turns on and later restores. The last two tests
 * feed a three-finger hold detector with made-up times.
 */
#include "platform/device/Device.h"
#include "platform/engine/Exceptions.h"
#include "platform/sdk/DebugOptions.h"
#include "platform/sdk/DebugPanel.h"
#include "platform/sdk/ThreeFingerHold.h"
#include "support/EngineFixture.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_internal.h>
#include <memory>

using namespace Platform;
using namespace Platform::Sdk;
using Value = DebugOptions::Value;

namespace {

// A small options object of every kind of entry, over plain fields.
struct Options {
    bool flag = false;
    // Backs the Mode choice, so its starting value has to be one of the registered choices, 3 or
    // 4.
    int count = 3;
    float speed = 0.5f;
    std::string note = "hello";
    int pressed = 0;
};

class DebugPanelTest : public Testing::EngineTest {
protected:
    Options fields;
    std::shared_ptr<DebugOptions> options = std::make_shared<DebugOptions>();
    // Read while the fixture is constructed, before SetUp changes the flag, so TearDown can put
    // the old value back.
    bool wasDevelopmentBuild = Device::IsDevelopmentBuild();

    void SetUp() override {
        Device::SetDevelopmentBuild(true);
        // The order of registration is part of the test. Categories are listed by first appearance
        // (Text, Actions, Choices), and Flag joins Note under Text although Press is registered
        // between them.
        options->AddProperty({"Note",
                              "Text",
                              "A note",
                              DebugOptions::Type::Text,
                              [this] { return Value(fields.note); },
                              [this](const Value& v) { fields.note = std::get<std::string>(v); },
                              {}});
        options->AddMethod({"Press", "Actions", "Press me", [this] { ++fields.pressed; }});
        options->AddProperty({"Flag",
                              "Text",
                              "",
                              DebugOptions::Type::Bool,
                              [this] { return Value(fields.flag); },
                              [this](const Value& v) { fields.flag = std::get<bool>(v); },
                              {}});
        // A null setter makes the entry read-only; other tests use it to provoke a refused edit.
        options->AddProperty({"Speed",
                              "Actions",
                              "Speed",
                              DebugOptions::Type::Float,
                              [this] { return Value(fields.speed); },
                              nullptr,
                              {}});
        // Its getter throws, so a draw that reads the value has to cope with the exception.
        options->AddProperty({"Broken",
                              "Actions",
                              "Broken getter",
                              DebugOptions::Type::Int,
                              []() -> Value { throw NotFoundException("no manager"); },
                              nullptr,
                              {}});
        options->AddMethod({"Fail", "Actions", "Fail", [] { throw FormatException("bad amount"); }});
        options->AddProperty({"Mode",
                              "Choices",
                              "Mode",
                              DebugOptions::Type::Choice,
                              [this] { return Value(fields.count); },
                              [this](const Value& v) { fields.count = std::get<int>(v); },
                              {{3, "Three"}, {4, "Four"}}});
    }
    void TearDown() override {
        // The engine is torn down while the flag is still on. The flag is global, so leaving it
        // changed would affect later tests.
        EngineTest::TearDown();
        Device::SetDevelopmentBuild(wasDevelopmentBuild);
    }
    static SDL_Event Key(SDL_Keycode key) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = key;
        return event;
    }
};

TEST_F(DebugPanelTest, TheRegistryChecksNamesTypesAndAccess) {
    // Note is already registered as a property, so this shows that methods and properties share
    // one set of names.
    EXPECT_THROW(options->AddMethod({"Note", "X", "", [] {}}), ArgumentException);
    EXPECT_THROW(options->AddProperty({"NoGetter", "X", "", DebugOptions::Type::Int, nullptr, nullptr, {}}),
                 ArgumentException);
    EXPECT_THROW(options->AddProperty({"NoChoices",
                                       "X",
                                       "",
                                       DebugOptions::Type::Choice,
                                       [] { return Value(0); },
                                       [](const Value&) {},
                                       {}}),
                 ArgumentException);
    EXPECT_THROW(options->Get("Missing"), NotFoundException);
    EXPECT_THROW(options->Invoke("Missing"), NotFoundException);
    EXPECT_THROW(options->Set("Speed", 1.0f), InvalidOperationException);
    // Values are not converted: the int 1 is refused for a Bool entry, and the field stays false.
    EXPECT_THROW(options->Set("Flag", 1), InvalidCastException);
    EXPECT_FALSE(fields.flag);

    std::vector<std::string> changed;
    options->propertyChangedEvent.Add([&](const std::string& name) {
        EXPECT_TRUE(fields.flag) << "raised after the setter";
        changed.push_back(name);
    });
    options->Set("Flag", true);
    EXPECT_EQ(changed, std::vector<std::string>{"Flag"});
}

TEST_F(DebugPanelTest, ListsEachCategoryWithItsDisplayNamesInOrder) {
    DebugPanel panel(options);
    auto sections = panel.Sections();
    ASSERT_EQ(sections.size(), 3u);
    EXPECT_EQ(sections[0].category, "Text");
    EXPECT_EQ(sections[0].entries, (std::vector<std::string>{"A note", "Flag"}));
    EXPECT_EQ(sections[1].category, "Actions");
    EXPECT_EQ(sections[1].entries, (std::vector<std::string>{"Press me", "Speed", "Broken getter", "Fail"}));
    EXPECT_EQ(sections[2].entries, std::vector<std::string>{"Mode"});
}

TEST_F(DebugPanelTest, DrawsHeadlessOnlyWhileOpenAndSurvivesAFailingGetter) {
    DebugPanel panel(options);
    EXPECT_FALSE(panel.DrawFrame(1280, 720));
    EXPECT_EQ(panel.context(), nullptr) << "a closed panel costs nothing";
    panel.Open();
    ASSERT_TRUE(panel.DrawFrame(1280, 720));
    ASSERT_TRUE(panel.DrawFrame(1280, 720));
    // ImGui's functions work on one current context, so the panel's own is made current for the
    // lookup and the earlier one is put back afterwards.
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(panel.context());
    ImGuiWindow* window = ImGui::FindWindowByName(DebugPanel::Title);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->Active);
    EXPECT_GT(ImGui::GetDrawData()->TotalVtxCount, 0);
    ImGui::SetCurrentContext(previous);
}

TEST_F(DebugPanelTest, EditsAndPressesGoThroughTheRegistryAndErrorsStayInThePanel) {
    DebugPanel panel(options);
    panel.Edit("Note", std::string("10^6"));
    EXPECT_EQ(fields.note, "10^6");
    panel.Edit("Mode", 4);
    EXPECT_EQ(fields.count, 4);
    panel.Press("Press");
    EXPECT_EQ(fields.pressed, 1);
    EXPECT_TRUE(panel.lastError().empty());

    // The exception's message becomes the panel's last error, together with the entry's name, and
    // is logged once as a warning. Nothing is thrown to the caller.
    panel.Press("Fail");
    EXPECT_EQ(panel.lastError(), "bad amount");
    EXPECT_EQ(panel.lastErrorEntry(), "Fail");
    EXPECT_EQ(log.Count(LogLevel::Warning, "bad amount"), 1u);
    panel.Open();
    EXPECT_TRUE(panel.DrawFrame(800, 600)) << "the error is drawn with its entry";
    panel.Edit("Speed", 2.0f); // read-only
    EXPECT_EQ(panel.lastErrorEntry(), "Speed");
    // A press that succeeds clears the error left by the refused edit.
    panel.Press("Press");
    EXPECT_TRUE(panel.lastError().empty());
}

TEST_F(DebugPanelTest, ATextFieldFollowsAChangeTheOptionsReport) {
    DebugPanel panel(options);
    panel.Open();
    ASSERT_TRUE(panel.DrawFrame(800, 600));
    EXPECT_EQ(panel.FieldText("Note"), "hello");
    // Writes the field behind the registry's back, so no change is reported. The panel keeps its
    // own copy of the text and reads the getter again after NotifyPropertyChanged.
    fields.note = "changed elsewhere";
    ASSERT_TRUE(panel.DrawFrame(800, 600));
    EXPECT_EQ(panel.FieldText("Note"), "hello") << "the field keeps what it shows until told";
    options->NotifyPropertyChanged("Note");
    ASSERT_TRUE(panel.DrawFrame(800, 600));
    EXPECT_EQ(panel.FieldText("Note"), "changed elsewhere");
}

TEST_F(DebugPanelTest, F1TogglesThePanelOnlyInDevelopmentBuilds) {
    DebugPanel panel(options);
    // True means the panel took the event; false leaves it for the game.
    EXPECT_TRUE(panel.HandleEvent(Key(SDLK_F1)));
    EXPECT_TRUE(panel.isOpen());
    EXPECT_FALSE(panel.HandleEvent(Key(SDLK_a))) << "other keys reach the game";
    EXPECT_TRUE(panel.HandleEvent(Key(SDLK_F1)));
    EXPECT_FALSE(panel.isOpen());

    Device::SetDevelopmentBuild(false);
    EXPECT_FALSE(panel.HandleEvent(Key(SDLK_F1)));
    // Outside development builds Open itself has no effect, so the key is not the sole thing that
    // is blocked.
    panel.Open();
    EXPECT_FALSE(panel.isOpen());
    EXPECT_FALSE(panel.DrawFrame(800, 600));
}

// A tester's mouse over the panel's headless frames: finds a widget by its ImGui identity (the category
// pushed as an id, then the widget's label) by moving the pointer down the panel's left edge, then clicks
// or types there.
class PanelMouse {
public:
    // The panel has no ImGui context until its first open frame, so it is opened and drawn once
    // before the context is made current. The methods below rely on that context through ImGui's
    // global functions.
    explicit PanelMouse(DebugPanel& panel) : _panel(panel) {
        _panel.Open();
        Frame();
        ImGui::SetCurrentContext(_panel.context());
    }
    // Declared after the panel in the tests, this object is destroyed first, so no context is
    // current when the panel goes.
    ~PanelMouse() { ImGui::SetCurrentContext(nullptr); }

    // ASSERT_TRUE needs a void function, and a failure returns from this function alone, not from
    // its caller.
    void Frame() { ASSERT_TRUE(_panel.DrawFrame(1280, 720)); }
    // Rebuilds the widget's id the way ImGui does, by hashing the category with the window's id as
    // seed and then the label with that result. It draws a frame at each step, because ImGui works
    // out what is hovered while drawing. The steps are 4 pixels, small enough not to jump over a
    // row. On success the pointer stays on the widget, ready for Click; false means the bottom was
    // reached without finding it.
    bool PointAt(const char* category, const std::string& label) {
        ImGuiWindow* window = ImGui::FindWindowByName(DebugPanel::Title);
        // The whole label is hashed, including the part after ## that ImGui does not display.
        const ImGuiID id = ImHashStr(label.c_str(), 0, ImHashStr(category, 0, window->ID));
        for (float y = window->Pos.y; y < window->Pos.y + window->Size.y; y += 4) {
            ImGui::GetIO().MousePos = ImVec2(window->Pos.x + 24, y);
            Frame();
            if (GImGui->HoveredId == id) {
                return true;
            }
        }
        return false;
    }
    // Press and release need a frame each: ImGui compares the button with its state in the
    // previous frame, and a normal button acts on the release.
    void Click() {
        ImGui::GetIO().MouseDown[0] = true;
        Frame();
        ImGui::GetIO().MouseDown[0] = false;
        Frame();
    }
    // The characters go to whichever field is active, so a click on a text field has to come
    // first.
    void Type(const char* text) {
        ImGui::GetIO().AddInputCharactersUTF8(text);
        Frame();
    }

private:
    DebugPanel& _panel;
};

TEST_F(DebugPanelTest, ClicksAndTypingInThePanelReachTheOptions) {
    DebugPanel panel(options);
    PanelMouse mouse(panel);
    ASSERT_TRUE(mouse.PointAt("Actions", "Press me##Press"));
    mouse.Click();
    EXPECT_EQ(fields.pressed, 1);

    ASSERT_TRUE(mouse.PointAt("Text", "Flag##Flag"));
    mouse.Click();
    EXPECT_TRUE(fields.flag);

    ASSERT_TRUE(mouse.PointAt("Text", "A note##Note"));
    mouse.Click();
    // The note starts as "hello", 5 characters, and 6 are added, which gives 11 wherever the
    // cursor is.
    mouse.Type(" world");
    // Typed where the click put the cursor.
    EXPECT_EQ(fields.note.size(), 11u) << fields.note;
    EXPECT_NE(fields.note.find(" world"), std::string::npos) << "a text field applies every edit";

    ASSERT_TRUE(mouse.PointAt("Actions", "Fail##Fail"));
    mouse.Click();
    EXPECT_EQ(panel.lastError(), "bad amount");
}

TEST_F(DebugPanelTest, ANumberFieldAppliesItsEditWhenTheEditEnds) {
    // Declared before the panel, so it outlives the panel whose frames read it.
    float rate = 0.5f;
    options->AddProperty({"Rate",
                          "Numbers",
                          "Rate",
                          DebugOptions::Type::Float,
                          [&] { return Value(rate); },
                          [&](const Value& v) { rate = std::get<float>(v); },
                          {}});
    DebugPanel panel(options);
    PanelMouse mouse(panel);
    ASSERT_TRUE(mouse.PointAt("Numbers", "Rate##Rate"));
    mouse.Click();
    mouse.Type("7");
    EXPECT_FLOAT_EQ(rate, 0.5f) << "nothing reaches the game while the tester types";
    // The click on another widget takes the focus from the number field, and that ends the edit.
    ASSERT_TRUE(mouse.PointAt("Actions", "Press me##Press"));
    mouse.Click();
    // Where the 7 lands depends on the cursor, so the test asks for a changed value and not for a
    // particular one.
    EXPECT_NE(rate, 0.5f);
}

TEST(ThreeFingerHoldTest, FiresOnceForThreeStillFingersHeldLongEnough) {
    // A hold must last 1000 time units, and a finger may drift by up to about 0.05 of the
    // coordinate range.
    ThreeFingerHold hold(1000, 0.05f);
    hold.FingerDown(1, 0.2f, 0.5f, 0);
    hold.FingerDown(2, 0.5f, 0.5f, 100);
    EXPECT_FALSE(hold.Update(5000)) << "two fingers are not enough";
    // The time counts from the third finger: down at 5000, so 5999 is too early and 6000 fires.
    // The earlier fingers' longer wait does not help.
    hold.FingerDown(3, 0.8f, 0.5f, 5000);
    hold.FingerMotion(2, 0.51f, 0.5f); // within the slop
    EXPECT_FALSE(hold.Update(5999));
    EXPECT_TRUE(hold.Update(6000));
    EXPECT_FALSE(hold.Update(9000)) << "once per hold";

    hold.FingerUp(3);
    // Lifting and replacing one finger starts the count again, at 10000, so the next hold is due
    // at 11000.
    hold.FingerDown(3, 0.8f, 0.5f, 10000);
    EXPECT_TRUE(hold.Update(11000)) << "a new hold after lifting a finger";
}

TEST(ThreeFingerHoldTest, MovingOrLiftingSpoilsTheHold) {
    ThreeFingerHold hold(1000, 0.05f);
    for (int64_t finger = 1; finger <= 3; ++finger) {
        hold.FingerDown(finger, 0.1f * float(finger), 0.5f, 0);
    }
    // The finger moves by 0.2, well past the slop of 0.05, so the hold that was due at 1000 does
    // not fire at 2000.
    hold.FingerMotion(1, 0.1f, 0.7f); // a swipe, not a hold
    EXPECT_FALSE(hold.Update(2000));

    hold.FingerUp(1);
    // Putting finger 1 down again would start a new hold, due at 4000, but lifting finger 2 leaves
    // two fingers, so nothing fires at 5000.
    hold.FingerDown(1, 0.1f, 0.5f, 3000);
    hold.FingerUp(2);
    EXPECT_FALSE(hold.Update(5000));
}

} // namespace
