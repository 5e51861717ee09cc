/*
 * Checks that a switch slides its handle to the side matching its toggle, stretches its fill, and
 * leaves rectangles without a parent alone. Make builds the toggle and rectangles and then wakes
 * the switch; Run steps the engine by hundredths of a second, so a test can stop in the middle of
 * a slide. The fixture's pointers refer to the switch made last.
 */
#include "core/ui/ToggleSwitch.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Toggle.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>
#include <memory>

namespace {
using Core::UI::ToggleSwitch;
using namespace Platform;

// A switch with a track holding the fill, and a handle area holding the handle; 0.5 s slides.
class ToggleSwitchTest : public Testing::EngineTest {
protected:
    Toggle* toggle = nullptr;
    RectTransform* fill = nullptr;
    RectTransform* handle = nullptr;

    // The cast holds because the object is created with a RectTransform as its transform.
    static RectTransform* Rect(const std::string& name, Transform* parent) {
        return static_cast<RectTransform*>(
            &GameObject::CreateWith(std::make_unique<RectTransform>(), name, parent)->transform());
    }
    ToggleSwitch* Make(bool isOn, ToggleSwitch::Axis axis, bool withParents = true) {
        RectTransform* track = Rect("Track", nullptr);
        toggle = track->gameObject().AddComponent<Toggle>();
        toggle->SetIsOnWithoutNotify(isOn);
        fill = Rect("Fill", withParents ? track : nullptr);
        handle = Rect("Handle", withParents ? Rect("HandleArea", track) : nullptr);
        // These starting anchors differ from every end position, so a rectangle that was moved can
        // be told from one left alone.
        fill->SetAnchorMin({0.3f, 0.3f});
        handle->SetAnchorMin({0.5f, 0.5f});
        handle->SetAnchorMax({0.5f, 0.5f});
        Engine::BuildScope scope(*engine); // fields first, then it wakes, as in a template
        auto* view = track->gameObject().AddComponent<ToggleSwitch>();
        view->toggle = toggle;
        view->fillRect = fill;
        view->handleRect = handle;
        view->SetAxis(axis);
        return view;
    }
    void Run(double seconds) {
        // Adding 0.5 before the cut to int rounds to the nearest step: 0.25 s gives 25.5, so 25
        // steps.
        for (int i = 0; i < int(seconds * 100 + 0.5); ++i) {
            engine->Step(0.01);
        }
    }
};

TEST_F(ToggleSwitchTest, WakingShowsTheStateAnimatedAndStretchesTheFill) {
    struct Case {
        bool isOn;
        ToggleSwitch::Axis axis;
        Vector2 min, max;
    };
    // Along the axis both anchors sit at 1 for on and 0 for off; across it they span 0 to 1.
    // Vertical and on gives (0, 1) and (1, 1).
    const Case cases[] = {
        {true, ToggleSwitch::Axis::Horizontal, {1, 0}, {1, 1}},
        {false, ToggleSwitch::Axis::Horizontal, {0, 0}, {0, 1}},
        {true, ToggleSwitch::Axis::Vertical, {0, 1}, {1, 1}},
        {false, ToggleSwitch::Axis::Vertical, {0, 0}, {1, 0}},
    };
    for (const Case& c : cases) {
        ToggleSwitch* view = Make(c.isOn, c.axis);
        EXPECT_EQ(fill->anchorMin(), Vector2(0, 0));
        EXPECT_EQ(fill->anchorMax(), Vector2(1, 1));
        EXPECT_TRUE(view->tracker().Drives(*fill));
        EXPECT_TRUE(view->tracker().Drives(*handle));
        Run(0.25); // half way, not there yet
        EXPECT_NE(handle->anchorMin(), c.min);
        Run(0.25);
        EXPECT_EQ(handle->anchorMin(), c.min);
        EXPECT_EQ(handle->anchorMax(), c.max);
    }
}

TEST_F(ToggleSwitchTest, FollowsTheToggleEvenWhenItTurnsBackMidSlide) {
    Make(false, ToggleSwitch::Axis::Horizontal);
    Run(0.5);
    toggle->SetIsOn(true);
    Run(0.2);
    toggle->SetIsOn(false); // back before the slide ends
    Run(0.5);
    EXPECT_EQ(handle->anchorMin(), Vector2(0, 0));
    EXPECT_EQ(handle->anchorMax(), Vector2(0, 1));
    // A second full slide time shows that nothing left of the interrupted slide moves the handle
    // later.
    Run(0.5);
    EXPECT_EQ(handle->anchorMin(), Vector2(0, 0));
}

TEST_F(ToggleSwitchTest, RectanglesWithoutParentsAreLeftAlone) {
    ToggleSwitch* view = Make(true, ToggleSwitch::Axis::Horizontal, false);
    // Longer than the 0.5 s slide, so a handle that did move would have arrived.
    Run(0.6);
    EXPECT_EQ(fill->anchorMin(), Vector2(0.3f, 0.3f));
    EXPECT_EQ(handle->anchorMin(), Vector2(0.5f, 0.5f));
    EXPECT_FALSE(view->tracker().Drives(*fill));
    EXPECT_FALSE(view->tracker().Drives(*handle));
}

} // namespace
