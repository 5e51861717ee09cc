/*
 * These tests build a small hierarchy under the fixture's canvas, add groups to its elements and
 * check what reaches the elements below. Opacity is read both from the static lookup and from the
 * colour an image draws, interactability from a button, and raycast blocking from the event
 * system's hit test.
 */
#include "UiTesting.h"

#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"

using namespace Platform;
using CanvasGroupTest = Testing::UiTest;

namespace {

TEST_F(CanvasGroupTest, NestedGroupsMultiplyOpacityUpToOneThatIgnoresItsParents) {
    auto* window = Element("Window", canvas->transform());
    auto* panel = Element("Panel", *window);
    auto* item = Element("Item", *panel);
    auto* image = item->gameObject().AddComponent<Image>();
    image->SetOpacity(0.8f);
    auto* outer = window->gameObject().AddComponent<CanvasGroup>();
    auto* inner = panel->gameObject().AddComponent<CanvasGroup>();
    outer->SetAlpha(0.5f);
    inner->SetAlpha(0.5f);
    EXPECT_FLOAT_EQ(CanvasGroup::AlphaAt(item->gameObject()), 0.25f);
    // The image's own opacity is multiplied in as well: 0.8 * 0.5 * 0.5 = 0.2.
    EXPECT_FLOAT_EQ(image->drawnColor().a, 0.2f);

    // The walk upwards now ends at the panel, so the window's 0.5 drops out and the panel's 0.5 is
    // left.
    inner->SetIgnoreParentGroups(true);
    EXPECT_FLOAT_EQ(CanvasGroup::AlphaAt(item->gameObject()), 0.5f);
    inner->SetIgnoreParentGroups(false);
    inner->SetEnabled(false); // a disabled group does not apply
    EXPECT_FLOAT_EQ(CanvasGroup::AlphaAt(item->gameObject()), 0.5f);
    EXPECT_FLOAT_EQ(CanvasGroup::AlphaAt(window->gameObject()), 0.5f);
    EXPECT_FLOAT_EQ(CanvasGroup::AlphaAt(canvas->gameObject()), 1);
}

TEST_F(CanvasGroupTest, InteractabilityAndBlockingCombineOverEveryEnclosingGroup) {
    auto* window = Element("Window", canvas->transform());
    auto* button = Widgeted<Button>("Button", *window, {0, 0});
    auto* group = window->gameObject().AddComponent<CanvasGroup>();
    EXPECT_TRUE(button->IsInteractable());
    group->SetInteractable(false);
    EXPECT_FALSE(button->IsInteractable());
    group->SetEnabled(false);
    EXPECT_TRUE(button->IsInteractable());
    group->SetEnabled(true);
    group->SetBlocksRaycasts(false);
    EXPECT_FALSE(CanvasGroup::BlocksRaycastsAt(button->gameObject()));
    EXPECT_EQ(EventSystem::Get().Topmost({50, 50}), nullptr);
    // The group is still non-interactable here, yet the button is hit again: hit testing depends
    // on blocking, not on interactability.
    group->SetBlocksRaycasts(true);
    EXPECT_EQ(EventSystem::Get().Topmost({50, 50}), &button->gameObject());
}

} // namespace
