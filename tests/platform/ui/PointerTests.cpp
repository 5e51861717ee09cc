/*
 * Pointer events are queued on the event system and handled when a frame runs, and the tests then
 * look at pressed states, click counts and slider values. They cover which element takes a press
 * when several overlap, how groups, labels and sorting orders affect that choice, and how a press
 * on a child reaches its button. Scripted taps and the conversion from an element to a screen
 * point are checked in the same way.
 */
#include "UiTesting.h"

#include "platform/input/InputScript.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRaycaster.h"

using namespace Platform;

namespace {

class PointerTest : public Testing::UiTest {
protected:
    // The handler holds a reference to the counter, so the counter must outlive every click on the
    // button.
    Button* Counted(const std::string& name, Transform& parent, Vector2 corner, int& clicks) {
        auto* button = Widgeted<Button>(name, parent, corner);
        button->onClick.Add([&clicks] { ++clicks; });
        return button;
    }
};

TEST_F(PointerTest, TheTopmostElementTakesThePressAndTheClick) {
    int backClicks = 0, frontClicks = 0;
    Transform& root = canvas->transform();
    auto* back = Counted("Back", root, {100, 100}, backClicks);
    auto* front = Counted("Front", root, {150, 150}, frontClicks);

    auto& events = EventSystem::Get();
    // The point lies in both buttons. Press and release go into separate frames so that the
    // pressed state and its tint can be checked in between.
    events.Enqueue({PointerAction::Down, {175, 175}});
    Frame();
    EXPECT_TRUE(front->isPressed());
    EXPECT_FALSE(back->isPressed());
    EXPECT_FLOAT_EQ(front->targetGraphic()->tint().r, front->pressedColor().r);
    events.Enqueue({PointerAction::Up, {175, 175}});
    Frame();
    EXPECT_FALSE(front->isPressed());
    EXPECT_FLOAT_EQ(front->targetGraphic()->tint().r, 1);
    EXPECT_EQ(frontClicks, 1);
    EXPECT_EQ(backClicks, 0);

    Tap({120, 120}); // only the back one is there
    EXPECT_EQ(backClicks, 1);

    back->transform().SetAsLastSibling(); // now drawn over the front one
    Tap({175, 175});
    EXPECT_EQ(backClicks, 2);
    EXPECT_EQ(frontClicks, 1);
}

TEST_F(PointerTest, WhatDoesNotTakeThePointerLetsItThrough) {
    int clicks = 0;
    Transform& root = canvas->transform();
    Counted("Button", root, {100, 100}, clicks);

    // A label that is not a raycast target, and a group that does not block raycasts (opacity aside).
    auto* label = Element("Caption", root, {100, 100})->gameObject().AddComponent<Text>();
    // The label is a later sibling and so is drawn over the button; as a raycast target it would
    // be hit first.
    label->SetRaycastTarget(false);
    auto* veil = Element("Veil", root, {0, 0}, {500, 500});
    veil->gameObject().AddComponent<Image>();
    auto* veilGroup = veil->gameObject().AddComponent<CanvasGroup>();
    veilGroup->SetBlocksRaycasts(false);
    Tap({150, 150});
    EXPECT_EQ(clicks, 1);

    veilGroup->SetBlocksRaycasts(true);
    veilGroup->SetAlpha(0); // invisible, but it still covers the button
    Tap({150, 150});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(EventSystem::Get().Topmost({150, 150}), &veil->gameObject());
}

TEST_F(PointerTest, ALabelOnAButtonClicksTheButton) {
    int clicks = 0;
    auto* button = Counted("Button", canvas->transform(), {100, 100}, clicks);
    // The label is what the hit test finds, and the press on it is passed up to the button it
    // belongs to.
    Element("Label", button->transform())->gameObject().AddComponent<Text>()->SetText("Play");
    EXPECT_EQ(EventSystem::Get().Topmost({150, 150})->name(), "Label");
    Tap({150, 150});
    EXPECT_EQ(clicks, 1);
}

// A window of two buttons over a button of the screen behind it. Whatever makes the window's button
// refuse the pointer, the covered button must not be clicked either.
TEST_F(PointerTest, ClicksThroughANonInteractableGroupDoNothing) {
    struct Case {
        const char* name;
        std::function<void(CanvasGroup& outer, CanvasGroup& inner, Button& button)> refuse;
    };
    const Case cases[] = {
        {"outer group", [](CanvasGroup& outer, CanvasGroup&, Button&) { outer.SetInteractable(false); }},
        {"inner group", [](CanvasGroup&, CanvasGroup& inner, Button&) { inner.SetInteractable(false); }},
        {"button", [](CanvasGroup&, CanvasGroup&, Button& button) { button.SetInteractable(false); }},
    };
    for (const Case& c : cases) {
        // Each case gets its own screen, which is switched off at the end so that its buttons
        // cannot take the taps of the next case.
        auto* screen = Element(std::string("Screen ") + c.name, canvas->transform(), {0, 0}, {1080, 1920});
        int behindClicks = 0, windowClicks = 0;
        Counted("Behind", *screen, {100, 100}, behindClicks);
        // Neither the window nor the panel gets a graphic, so the Ok button alone covers the one
        // behind. It has to keep taking the hit while it refuses the click.
        auto* window = Element("Window", *screen, {0, 0}, {1080, 1920});
        auto* outer = window->gameObject().AddComponent<CanvasGroup>();
        auto* panel = Element("Panel", *window, {0, 0}, {1080, 1920});
        auto* inner = panel->gameObject().AddComponent<CanvasGroup>();
        auto* button = Counted("Ok", *panel, {100, 100}, windowClicks);

        c.refuse(*outer, *inner, *button);
        EXPECT_FALSE(button->IsInteractable()) << c.name;
        Tap({150, 150});
        EXPECT_EQ(windowClicks, 0) << c.name;
        EXPECT_EQ(behindClicks, 0) << c.name;
        EXPECT_FALSE(button->isPressed()) << c.name;

        // In the first case the outer group is still non-interactable, so the click can only
        // arrive if the inner group stops asking its parents. In the other cases the setters below
        // undo the refusal.
        inner->SetIgnoreParentGroups(true); // the inner group alone decides
        inner->SetInteractable(true);
        button->SetInteractable(true);
        Tap({150, 150});
        EXPECT_EQ(windowClicks, 1) << c.name;
        EXPECT_EQ(behindClicks, 0) << c.name;
        screen->gameObject().SetActive(false);
    }
}

TEST_F(PointerTest, AHigherSortingOrderPutsACanvasOnTop) {
    int lowClicks = 0, highClicks = 0;
    Counted("High", canvas->transform(), {100, 100}, highClicks);
    // The explicit orders 2 and 1 decide which canvas is hit, although Low was created last.
    Canvas* low = NewCanvas("Low"); // created later, but sorted below
    canvas->SetSortingOrder(2);
    low->SetSortingOrder(1);
    Counted("Low", low->transform(), {100, 100}, lowClicks);
    Tap({150, 150});
    EXPECT_EQ(highClicks, 1);
    EXPECT_EQ(lowClicks, 0);

    canvas->gameObject().SetActive(false); // its raycaster leaves the event system
    Tap({150, 150});
    EXPECT_EQ(lowClicks, 1);
}

TEST_F(PointerTest, AScriptedTapPressesAButtonByPathAndSkipsARefusingOne) {
    int okClicks = 0, closeClicks = 0;
    auto* window = Element("PrivacyPolicyWindow", canvas->transform(), {0, 0}, {1080, 1920});
    Counted("acceptButton", *window, {400, 300}, okClicks);
    auto* close = Counted("closeButton", *window, {700, 300}, closeClicks);
    close->SetInteractable(false);

    engine->AddSystem<InputScript>(InputScript::Parse(R"([
        {"at": 0.0, "tap": "PrivacyPolicyWindow/acceptButton"},
        {"at": 0.1, "tap": "PrivacyPolicyWindow/closeButton"}
    ])"));
    // The script advances with the frames, and these must carry it past its second entry at 0.1.
    for (int i = 0; i < 20; ++i) {
        Frame();
    }
    EXPECT_EQ(okClicks, 1);
    EXPECT_EQ(closeClicks, 0);
    EXPECT_TRUE(log.Contains("Scripted tap on \"PrivacyPolicyWindow/acceptButton\""));
    EXPECT_EQ(log.Count(LogLevel::Warning,
                        "Scripted tap on \"PrivacyPolicyWindow/closeButton\" skipped: the element is not "
                        "interactable"),
              1u);
}

TEST_F(PointerTest, ScreenPointOfIsTheRectangleCentre) {
    auto* button = Element("Button", canvas->transform(), {100, 200}, {300, 100});
    // The screen is half the reference size, so the scale is 0.5. The centre (100 + 150, 200 + 50)
    // = (250, 250) becomes (125, 125).
    Screen::SetSize(540, 960);
    auto point = EventSystem::Get().ScreenPointOf(button->gameObject());
    ASSERT_TRUE(point.has_value());
    EXPECT_FLOAT_EQ(point->x, 125);
    EXPECT_FLOAT_EQ(point->y, 125);
    // An object outside any canvas has no screen point, and the result is empty.
    auto* outside = GameObject::Create("World");
    EXPECT_FALSE(EventSystem::Get().ScreenPointOf(*outside).has_value());
}

TEST_F(PointerTest, ASliderFollowsThePressAndTheDrag) {
    auto* slider = Widgeted<Slider>("Volume", canvas->transform(), {100, 100}, {400, 50});
    slider->SetMaxValue(10);
    std::vector<float> changes;
    slider->onValueChanged.Add([&changes](float value) { changes.push_back(value); });
    auto& events = EventSystem::Get();
    // All four events are handled in one frame, in order, and each value change is reported
    // separately. The slider spans x from 100 to 500 for 0 to 10: 200 gives 100 / 400 * 10 = 2.5,
    // 204 gives 2.6, and 700 is held at 10. The release changes nothing, so there are three
    // reports.
    events.Enqueue({PointerAction::Down, {200, 120}});
    events.Enqueue({PointerAction::Move, {204, 120}}); // under the usual drag threshold
    events.Enqueue({PointerAction::Move, {700, 120}}); // past the end
    events.Enqueue({PointerAction::Up, {700, 120}});
    Frame();
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_FLOAT_EQ(changes[0], 2.5f);
    EXPECT_NEAR(changes[1], 2.6f, 1e-5f);
    EXPECT_FLOAT_EQ(changes[2], 10);

    // A tap here would set 2.5 if the slider still took it.
    slider->SetInteractable(false);
    Tap({200, 120});
    EXPECT_EQ(slider->value(), 10);
}

} // namespace
