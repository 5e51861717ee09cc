#include "UiTesting.h"

#include "platform/ui/Button.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/ScrollRect.h"

using namespace Platform;

namespace {

// A viewport 500 high at the bottom of the screen over a list 1500 high, with a button in it.
class ScrollRectTest : public Testing::UiTest {
protected:
    ScrollRect* scroll = nullptr;
    Button* button = nullptr;
    int clicks = 0;

    void SetUp() override {
        UiTest::SetUp();
        Transform& root = canvas->transform();
        auto* viewport = Element("Viewport", root, {0, 0}, {1000, 500});
        viewport->gameObject().AddComponent<Image>();
        scroll = viewport->gameObject().AddComponent<ScrollRect>();
        scroll->viewport = viewport;
        scroll->contentHeight = 1500;
        auto* list = Element("List", root, {0, 0}, {1000, 500});
        list->gameObject().AddComponent<RectMask>()->area = viewport;
        scroll->AddContent(*list);
        button = Widgeted<Button>("Buy", *list, {100, 200}, {300, 100});
        button->onClick.Add([this] { ++clicks; });
    }

    void Drag(Vector2 from, Vector2 to, int steps) {
        auto& events = EventSystem::Get();
        events.Enqueue({PointerAction::Down, from});
        Frame();
        for (int i = 1; i <= steps; ++i) {
            events.Enqueue({PointerAction::Move, from + (to - from) * (float(i) / float(steps))});
            Frame();
        }
        events.Enqueue({PointerAction::Up, to});
        Frame();
    }
};

TEST_F(ScrollRectTest, ADragScrollsWithInertiaWithinTheEndsAndNeverClicksWhatItStartedOn) {
    Drag({200, 250}, {200, 450}, 10); // starts on the button
    EXPECT_EQ(clicks, 0) << "a drag bought";
    float released = scroll->offset();
    EXPECT_NEAR(released, 200, 25);
    EXPECT_GT(scroll->velocity(), 0);
    for (int i = 0; i < 30; ++i) {
        Frame();
    }
    EXPECT_GT(scroll->offset(), released + 50) << "no inertia";
    for (int i = 0; i < 600; ++i) {
        Frame();
    }
    EXPECT_EQ(scroll->velocity(), 0) << "the list never comes to rest";
    EXPECT_LE(scroll->offset(), scroll->maxOffset());

    // Far past the end: it stops there.
    for (int i = 0; i < 3; ++i) {
        Drag({500, 50}, {500, 480}, 5);
    }
    for (int i = 0; i < 120; ++i) {
        Frame();
    }
    EXPECT_FLOAT_EQ(scroll->offset(), 1000);

    // A tap (no drag) still clicks, once the button is back in view.
    scroll->SetOffset(0);
    Frame();
    Tap({200, 250});
    EXPECT_EQ(clicks, 1);
}

TEST_F(ScrollRectTest, TheWheelScrollsAndWhatIsScrolledOutOfTheViewportTakesNoTaps) {
    auto& events = EventSystem::Get();
    events.Enqueue({PointerAction::Scroll, {500, 250}, {0, -2}});
    Frame();
    EXPECT_FLOAT_EQ(scroll->offset(), 2 * scroll->scrollSensitivity);
    events.Enqueue({PointerAction::Scroll, {500, 250}, {0, 50}});
    Frame();
    EXPECT_FLOAT_EQ(scroll->offset(), 0);

    // Moved up by 400 the button sits at 600..700, above the viewport: a tap there does nothing.
    scroll->SetOffset(400);
    Frame();
    Tap({200, 650});
    EXPECT_EQ(clicks, 0);
    EXPECT_NE(EventSystem::Get().Topmost({200, 650}), &button->gameObject());
}

} // namespace
