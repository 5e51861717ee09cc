/*
 * Checks panels that slide between a shown and a hidden position, and the controller that starts
 * those slides from a tab. A panel animation moves its panels together and switches the canvas
 * group on only for the length of a slide. The tests step time in fixed frames and compare
 * anchored positions with fractions worked out by hand. The second fixture builds on the first and
 * adds tabs and a controller, which reaches the panels only through the animation.
 */
#include "EffectsTesting.h"

#include "platform/tween/Easing.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Toggle.h"
#include "ui/effects/AppearingPanelsController.h"
#include "ui/effects/PanelAnimation.h"

using namespace Platform;
using Testing::EffectsTest;
using UI::AppearingPanelsController;
using UI::PanelAnimation;

namespace {

// Two panels under a group, shown at (0, 0) and hidden at (0, -500), sliding in 0.4 s.
class PanelAnimationTest : public EffectsTest {
protected:
    GameObject* root = nullptr;
    CanvasGroup* group = nullptr;
    std::vector<RectTransform*> panels;

    void SetUp() override {
        EffectsTest::SetUp();
        root = Element("Panels");
        group = root->AddComponent<CanvasGroup>();
        // Starting from false lets a test see that creating the animation turns this on.
        group->SetInteractable(false);
        for (int i = 0; i < 2; ++i) {
            panels.push_back(&Rect(*Element("Panel " + std::to_string(i), &root->transform())));
            // Panel 1 starts at x = 100, so its slide to (0, 0) has to move it sideways as well as
            // up.
            panels.back()->SetAnchoredPosition({float(100 * i), -500});
        }
    }

    PanelAnimation* AddPanelAnimation(bool enabledOnAwake = true, std::optional<Ease> ease = std::nullopt) {
        return Configured<PanelAnimation>(*root, [&](PanelAnimation& animation) {
            for (auto* panel : panels) {
                animation.panels.emplace_back(panel);
            }
            animation.canvasGroup = group;
            // Anchored positions have two components, so the z of 7 plays no part in the values
            // compared below.
            animation.startPosition = {0, 0, 7};
            animation.endPosition = {0, -500, 7};
            animation.duration = 0.4f;
            // Left empty, the slide uses the default ease, which the base fixture has set to
            // linear.
            animation.ease = ease;
            animation.enabledOnAwake = enabledOnAwake;
        });
    }
};

TEST_F(PanelAnimationTest, WhenCreatedTheGroupIsSwitchedOffAndInteractable) {
    auto* animation = AddPanelAnimation(false);
    EXPECT_FALSE(animation->enabled());
    EXPECT_FALSE(group->enabled());
    EXPECT_TRUE(group->interactable());
}

TEST_F(PanelAnimationTest, DisabledIgnoresShowHideAppearAndDisappear) {
    auto* animation = AddPanelAnimation(false);
    // Creation has just made the group interactable; putting it back to false would reveal an
    // ignored call that still touched it.
    group->SetInteractable(false);
    animation->Show();
    animation->Hide();
    EXPECT_FALSE(animation->Appear());
    EXPECT_FALSE(animation->Disappear());
    EXPECT_FALSE(group->enabled());
    Steps(5);
    EXPECT_EQ(panels[0]->anchoredPosition(), Vector2(0, -500));
    EXPECT_EQ(panels[1]->anchoredPosition(), Vector2(100, -500));
    EXPECT_FALSE(group->interactable());

    animation->SetEnabled(true);
    // The earlier calls were dropped while disabled; this new one slides the panels in four frames
    // of 0.1 s.
    animation->Show();
    Steps(4);
    EXPECT_EQ(panels[1]->anchoredPosition(), Vector2(0, 0));
}

TEST_F(PanelAnimationTest, AppearSlidesEveryPanelTogetherWithTheGroupOnlyWhileSliding) {
    auto* animation = AddPanelAnimation();
    auto slide = animation->Appear();
    ASSERT_TRUE(slide);
    // The caller's step follows the slide, so its note carries the 0.40 s at which the panels
    // arrive.
    slide->AppendCallback(Note("caller's step"));
    EXPECT_TRUE(group->enabled());
    Steps(1);
    EXPECT_TRUE(group->interactable());
    // After 0.1 of 0.4 s a quarter of the way is done: -500 + 125 = -375. Panel 1 likewise goes
    // from x = 100 to 75.
    EXPECT_NEAR(panels[0]->anchoredPosition().y, -375, 1e-3);
    EXPECT_NEAR(panels[1]->anchoredPosition().x, 75, 1e-3);
    EXPECT_NEAR(panels[1]->anchoredPosition().y, -375, 1e-3);
    Steps(3);
    EXPECT_EQ(panels[0]->anchoredPosition(), Vector2(0, 0));
    EXPECT_EQ(panels[1]->anchoredPosition(), Vector2(0, 0));
    EXPECT_FALSE(group->enabled());
    EXPECT_EQ(journal.entries, std::vector<std::string>{"caller's step 0.40"});

    // Hiding switches the group on again for the slide, but this time it is not interactable.
    animation->Hide();
    EXPECT_TRUE(group->enabled());
    Steps(1);
    EXPECT_FALSE(group->interactable());
    Steps(3);
    EXPECT_EQ(panels[1]->anchoredPosition(), Vector2(0, -500));
    EXPECT_FALSE(group->enabled());
}

TEST_F(PanelAnimationTest, SlidesFollowEveryNamedEase) {
    for (int index = 0; index < Easing::Count; ++index) {
        // The cast relies on the ease values running from 0 to Count - 1 without gaps.
        const Ease named = Ease(index);
        Ease parsed{};
        // Name and Parse must undo each other, and the parsed value is the one the animation gets
        // below.
        ASSERT_TRUE(Easing::Parse(Easing::Name(named), parsed));
        SCOPED_TRACE(Easing::Name(named));
        // Only panel 0 is read in this test, so only it goes back to the start for each round.
        panels[0]->SetAnchoredPosition({0, -500});
        auto* animation = AddPanelAnimation(true, parsed);
        // Changed after the component woke but before Appear. With a duration of 1 s, a single
        // 0.25 s frame is a quarter of the slide; a linear ease would give y = -375.
        animation->duration = 1;
        animation->Appear();
        Steps(1, 0.25);
        EXPECT_NEAR(panels[0]->anchoredPosition().y, -500 + 500 * float(Easing::Evaluate(named, 0.25)), 1e-3);
        Object::Destroy(animation);
        // Gives the destroyed animation a frame to go before the next round adds another to the
        // same root.
        Steps(1);
    }
}

// Tabs 0 and 1; the controller watches tab 1 and drives one panel animation.
class AppearingPanelsTest : public PanelAnimationTest {
protected:
    std::vector<Toggle*> tabs;
    PanelAnimation* panelAnimation = nullptr;

    void SetUp() override {
        PanelAnimationTest::SetUp();
        for (int i = 0; i < 2; ++i) {
            tabs.push_back(Element("Tab " + std::to_string(i))->AddComponent<Toggle>());
        }
        panelAnimation = AddPanelAnimation();
    }

    // Each test calls this itself, after the tabs and the animation exist, because the index and
    // lists must be set before the controller wakes.
    void AddController(int targetPageIndex) {
        Configured<AppearingPanelsController>(*Element("Controller"),
                                              [&](AppearingPanelsController& controller) {
                                                  controller.targetPageIndex = targetPageIndex;
                                                  for (auto* tab : tabs) {
                                                      // The order of adding decides a tab's index, so
                                                      // targetPageIndex 1 means "Tab 1".
                                                      controller.menuItems.emplace_back(tab);
                                                  }
                                                  controller.panelAnimations.emplace_back(panelAnimation);
                                              });
    }
};

TEST_F(AppearingPanelsTest, OnlyTheTargetTabBringsThePanelsInAndOut) {
    AddController(1);
    tabs[0]->SetIsOn(true);
    // Half a second is longer than the 0.4 s slide, so a slide wrongly started by tab 0 would show
    // in the position.
    Steps(5);
    EXPECT_EQ(panels[0]->anchoredPosition(), Vector2(0, -500));

    tabs[1]->SetIsOn(true);
    Steps(4);
    EXPECT_EQ(panels[0]->anchoredPosition(), Vector2(0, 0));

    // Switching the target tab off is enough to send the panels back; no other tab has to be
    // switched on.
    tabs[1]->SetIsOn(false);
    Steps(4);
    EXPECT_EQ(panels[0]->anchoredPosition(), Vector2(0, -500));
}

TEST_F(AppearingPanelsTest, TargetIndexWithoutATabWatchesNothing) {
    // Index 2 is one past the last of the two tabs. The controller accepts it, and neither tab
    // moves the panels.
    AddController(2);
    tabs[0]->SetIsOn(true);
    tabs[1]->SetIsOn(true);
    Steps(5);
    EXPECT_EQ(panels[0]->anchoredPosition(), Vector2(0, -500));
}

} // namespace
