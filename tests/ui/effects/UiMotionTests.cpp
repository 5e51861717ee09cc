/*
 * Drives three small UI motions frame by frame and compares alpha, scale or anchored position with
 * values worked out by hand. A fresh element with a CanvasGroup is made for each test, the motion
 * is added and started, then Steps advances the clock by a number of frames of a given length
 * before the result is read. The step sizes land on midpoints and ends of the motions, so a change
 * of duration, easing or loop handling shifts a checked number.
 */
#include "EffectsTesting.h"

#include "platform/engine/Transform.h"
#include "platform/input/PointerEventData.h"
#include "platform/tween/Easing.h"
#include "platform/ui/CanvasGroup.h"
#include "ui/effects/LoopFadeAnimation.h"
#include "ui/effects/ScaleButtonAnimation.h"
#include "ui/effects/TutorialMoveAnimation.h"

using namespace Platform;
using Testing::EffectsTest;
using UI::LoopFadeAnimation;
using UI::ScaleButtonAnimation;
using UI::TutorialMoveAnimation;

namespace {

class UiMotionTest : public EffectsTest {
protected:
    GameObject* element = nullptr;
    CanvasGroup* group = nullptr;

    void SetUp() override {
        EffectsTest::SetUp();
        element = Element("Element");
        group = element->AddComponent<CanvasGroup>();
    }

    // Sets the fields inside the callback because showOnAwake has to be in place when the
    // component wakes: the first test reads alpha 1 as soon as this returns. The default of -1
    // loops has no end.
    LoopFadeAnimation* AddLoopFade(bool showOnAwake, int loops = -1) {
        return Configured<LoopFadeAnimation>(*element, [&](LoopFadeAnimation& animation) {
            animation.canvasGroup = group;
            animation.showOnAwake = showOnAwake;
            animation.loopsCount = loops;
        });
    }

    float Scale() const { return element->transform().localScale().x; }
};

TEST_F(UiMotionTest, LoopFadeStartsOnAwakeAndGoesBackAndForthUntilStopped) {
    group->SetAlpha(0.2f);
    auto* animation = AddLoopFade(true);
    EXPECT_FLOAT_EQ(group->alpha(), 1);
    const float expected[] = {0.75f, 0.5f, 0.75f, 1, 0.75f, 0.5f};
    for (float alpha : expected) {
        Steps(1, 0.25);
        EXPECT_NEAR(group->alpha(), alpha, 1e-5) << now;
    }
    Steps(1, 0.25);
    animation->StopAnimation();
    Steps(4, 0.25);
    EXPECT_NEAR(group->alpha(), 0.75f, 1e-5);
}

// Three legs of 0.5 s run 1 to 0.5, to 1, to 0.5 and end at 1.5 s; the eight frames reach 2 s to
// show that nothing moves afterwards.
TEST_F(UiMotionTest, LoopFadeWithACountEndsAtItsLastTurn) {
    AddLoopFade(false, 3)->StartAnimation();
    Steps(8, 0.25);
    EXPECT_NEAR(group->alpha(), 0.5f, 1e-5);
}

TEST_F(UiMotionTest, LoopFadeStopAfterASecondStartStopsOnlyTheSecondLoop) {
    auto* animation = AddLoopFade(false);
    animation->StartAnimation();
    Steps(1, 0.25);
    animation->StartAnimation();
    animation->StopAnimation();
    Steps(1, 0.25);
    // The first loop goes on unstopped.
    EXPECT_NEAR(group->alpha(), 0.5f, 1e-5);
    animation->StopAnimation(); // nothing left to stop
    Steps(1, 0.25);
    EXPECT_NEAR(group->alpha(), 0.75f, 1e-5);
}

class ScaleButtonTest : public UiMotionTest {
protected:
    ScaleButtonAnimation* button = nullptr;
    PointerEventData pointer;

    void SetUp() override {
        UiMotionTest::SetUp();
        button = element->AddComponent<ScaleButtonAnimation>();
    }
    // Blends the eased fraction into the range; halfway from 1 to 0.95 gives 0.975.
    static float InOutSine(float from, float to, double t) {
        return from + (to - from) * float(Easing::Evaluate(Ease::InOutSine, t));
    }
};

// The press takes 0.1 s and the release 0.3 s, so one 0.1 s frame after release is a third of the
// way, about 0.9625.
TEST_F(ScaleButtonTest, PressShrinksAndReleaseGrowsBackInOutSine) {
    button->OnPointerDown(pointer);
    Steps(1, 0.05);
    EXPECT_NEAR(Scale(), InOutSine(1, 0.95f, 0.5), 1e-5);
    Steps(1, 0.05);
    EXPECT_FLOAT_EQ(Scale(), 0.95f);
    button->OnPointerUp(pointer);
    Steps(1, 0.1);
    EXPECT_NEAR(Scale(), InOutSine(0.95f, 1, 1.0 / 3), 1e-5);
    Steps(2, 0.1);
    EXPECT_FLOAT_EQ(Scale(), 1);
}

// The new press jumps from about 0.9625 to 1 before shrinking. The last 0.5 s outlasts the 0.3 s
// grow-back, which would otherwise pull the scale off 0.95.
TEST_F(ScaleButtonTest, PressWhileGrowingBackRestartsFromScaleOne) {
    button->OnPointerDown(pointer);
    Steps(2, 0.05);
    button->OnPointerUp(pointer);
    Steps(1, 0.1);
    ASSERT_LT(Scale(), 0.99f);
    button->OnPointerDown(pointer);
    EXPECT_FLOAT_EQ(Scale(), 1);
    Steps(1, 0.05);
    EXPECT_NEAR(Scale(), InOutSine(1, 0.95f, 0.5), 1e-5); // the grow-back no longer writes
    Steps(5, 0.1);
    EXPECT_FLOAT_EQ(Scale(), 0.95f);
}

// Each leg lasts 1 s and covers 100 units from y 20. Four legs, an even number, end back at 20,
// and the ninth frame checks that it rests there.
TEST_F(UiMotionTest, TutorialMoveGoesBackAndForthFromWhereItIs) {
    auto& rect = Rect(*element);
    rect.SetAnchoredPosition({10, 20});
    auto* animation = Configured<TutorialMoveAnimation>(*element, [&](TutorialMoveAnimation& move) {
        move.rectTransform = &rect;
        move.displacement = {0, 100};
        move.loopsCount = 4;
    });
    animation->Play();
    const float expected[] = {70, 120, 70, 20, 70, 120, 70, 20, 20};
    for (float y : expected) {
        Steps(1, 0.5);
        EXPECT_NEAR(rect.anchoredPosition().y, y, 1e-3) << now;
        EXPECT_FLOAT_EQ(rect.anchoredPosition().x, 10);
    }
}

} // namespace
