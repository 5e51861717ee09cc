/*
 * Checks that hiding a start button fades its canvas group's opacity to zero and that showing it
 * fades back to the configured value, each over its own duration.
 */
#include "gameplay/flight/StartButton.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

namespace {
using Gameplay::Fly::StartButton;

TEST(StartButtonTest, HideAndShowFadeThePromptOverTheirDurations) {
    Platform::Engine engine;
    auto* object = Platform::GameObject::Create("StartButton");
    auto* group = object->AddComponent<Platform::CanvasGroup>();
    auto* button = object->AddComponent<StartButton>();
    button->canvasGroup = group;
    button->fadeInValue = 0.8f;
    button->fadeInDuration = 0.2f;

    button->HideButton();
    engine.RunFor(0.25);
    EXPECT_GT(group->alpha(), 0.0f); // half way through the default 0.5 s
    EXPECT_LT(group->alpha(), 1.0f);
    // The total is now 0.55 s, past the 0.5 s fade, so the opacity must have settled exactly on
    // zero.
    engine.RunFor(0.3);
    EXPECT_FLOAT_EQ(group->alpha(), 0.0f);

    button->ShowButton();
    engine.RunFor(0.25);
    EXPECT_FLOAT_EQ(group->alpha(), 0.8f);
}

} // namespace
