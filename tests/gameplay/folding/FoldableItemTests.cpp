/*
 * Checks a single flap from activation to the end of its fold, a flap that carries another, and
 * the scrolling dashed line. A flap must be activated before a tap counts; the release then marks
 * it folded at once, and the animation moves it over the following frames. The fold manager's
 * animation flag is shared by all flaps and blocks taps while one is moving. Most tests call the
 * triggers directly, and one goes through the camera and the event system.
 */
#include "gameplay/folding/AnimatedLine.h"
#include "platform/input/ColliderRaycaster.h"
#include "platform/input/EventSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "support/MathAssertions.h"
#include "tests/gameplay/folding/FoldFixture.h"

using namespace Platform;

namespace {

class FoldableItemTest : public Testing::FoldTest {};

TEST_F(FoldableItemTest, ATapFoldsTheFlapToItsEndPoseOnceWithOneShortVibration) {
    FoldableItem* flap = nullptr;
    Build([&](GameObject& root) {
        flap = AddFlap(root, "Corner", {0, 0, 0}, {1, 0.5f, 2}, 0.5f);
        // Set inside the builder, so the flap has its end rotation before it wakes.
        flap->endRotation = {0, 0, 90};
    });
    int folded = 0;
    flap->FoldedEvent.Add([&] { ++folded; });
    flap->Activate(true);
    EXPECT_TRUE(Tappable(*flap));
    EXPECT_TRUE(MarkerShown(*flap));

    Tap(*flap);
    EXPECT_TRUE(flap->Folded());
    EXPECT_FALSE(MarkerShown(*flap));
    EXPECT_TRUE(log.Contains("Up"));
    // The end position is written to the log, here (1, 0.5, 2).
    EXPECT_TRUE(log.Contains("1 0.5 2"));
    EXPECT_EQ(vibrator->requests().size(), 1u);
    EXPECT_FALSE(fold->IsAnimation()); // raised only when the animation starts

    Frame(0.25);
    EXPECT_TRUE(fold->IsAnimation());
    EXPECT_EQ(folded, 0);
    // The two frames of 0.25 s add up to the whole 0.5 s, so the folded event and the end pose
    // fall in this one.
    Frame(0.25);
    EXPECT_EQ(folded, 1);
    EXPECT_FALSE(fold->IsAnimation());
    EXPECT_TRUE(Testing::Near(flap->transform().localPosition(), Vector3(1, 0.5f, 2)));
    EXPECT_NEAR(flap->transform().localEulerAngles().z, 90, 1e-2f);

    // Final: another tap does nothing.
    Tap(*flap);
    engine->RunFor(1);
    EXPECT_EQ(folded, 1);
    EXPECT_EQ(vibrator->requests().size(), 1u);
}

TEST_F(FoldableItemTest, ATapDuringAnotherFoldIsIgnoredAndWorksAfterIt) {
    FoldableItem *first = nullptr, *second = nullptr;
    Build([&](GameObject& root) {
        first = AddFlap(root, "First", {0, 0, 0}, {0, 0.1f, 1});
        second = AddFlap(root, "Second", {3, 0, 0}, {3, 0.1f, 1});
    });
    first->Activate(true);
    second->Activate(true);
    Tap(*first);
    // The animation flag is raised when the fold starts moving, not on the tap. Without this frame
    // the second tap would not meet a running fold.
    Frame(0.1);
    Tap(*second);
    EXPECT_FALSE(second->Folded());
    EXPECT_TRUE(Tappable(*second)); // still tappable: the player taps again
    // With the 0.1 s above this makes 0.6 s, past the default duration of 0.5 s.
    engine->RunFor(0.5);
    ASSERT_FALSE(fold->IsAnimation());
    Tap(*second);
    EXPECT_TRUE(second->Folded());
}

TEST_F(FoldableItemTest, ADeactivatedFlapDoesNotFoldOnRelease) {
    FoldableItem* flap = nullptr;
    Build([&](GameObject& root) { flap = AddFlap(root, "Flap", {0, 0, 0}, {0, 0, 1}); });
    flap->Activate(true);
    flap->Activate(false);
    EXPECT_FALSE(Tappable(*flap));
    EXPECT_FALSE(MarkerShown(*flap));
    Tap(*flap);
    EXPECT_FALSE(flap->Folded());
}

TEST_F(FoldableItemTest, AFlapCarriesItsChildrenAlong) {
    GameObject* sheet = nullptr;
    FoldableItem *parent = nullptr, *child = nullptr;
    sheet = Build([&](GameObject& root) {
        parent = AddFlap(root, "Parent", {0, 0, 0}, {0, 0, 5});
        child = AddFlap(root, "Child", {1, 0, 0}, {1, 0, 0});
        parent->children = {child};
    });
    // The fixture builds tap areas switched off. This one is turned on so that the test can see
    // the parent's activation turn it off.
    child->colliders[0]->SetEnabled(true);
    parent->Activate(true);
    // The child is attached on activation, before any tap, so that it is already in place when the
    // fold begins.
    EXPECT_EQ(child->transform().parent(), &parent->transform());
    EXPECT_FALSE(child->colliders[0]->enabled());

    Tap(*parent);
    engine->RunFor(0.6);
    EXPECT_EQ(child->transform().parent(), &parent->transform());
    EXPECT_FALSE(child->colliders[0]->enabled());
    // The child keeps its offset of (1, 0, 0) while the parent moves 5 along z, which gives (1, 0,
    // 5).
    EXPECT_TRUE(Testing::Near(child->transform().position(), Vector3(1, 0, 5)));

    // Given back to the sheet, where it stays put, with its collider on again.
    child->ResetParent();
    EXPECT_EQ(child->transform().parent(), &sheet->transform());
    EXPECT_TRUE(child->colliders[0]->enabled());
    EXPECT_TRUE(Testing::Near(child->transform().position(), Vector3(1, 0, 5)));
}

// Through the event system: a press on the tap area, released off it, folds the flap.
TEST_F(FoldableItemTest, AReleaseAwayFromTheTapAreaStillFolds) {
    auto* cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->transform().SetPosition({0, 10, 0});
    // The camera hangs 10 units up and looks straight down, because the tap area is a flat box,
    // 0.05 high, best hit from above.
    cameraObject->transform().SetLocalEulerAngles({90, 0, 0});
    cameraObject->AddComponent<Camera>();
    ColliderRaycaster::Install();
    FoldableItem* flap = nullptr;
    Build([&](GameObject& root) { flap = AddFlap(root, "Flap", {0, 0, 0}, {0, 0.1f, 1}); });
    auto& events = EventSystem::Get();

    auto point = events.ScreenPointOf(flap->triggers[0]->gameObject());
    EXPECT_FALSE(point.has_value()); // lying: its tap area is off
    flap->Activate(true);
    point = events.ScreenPointOf(flap->triggers[0]->gameObject());
    ASSERT_TRUE(point.has_value());
    events.Enqueue({PointerAction::Down, *point});
    Frame();
    EXPECT_TRUE(log.Contains("Down"));
    EXPECT_FALSE(flap->Folded());
    // Screen point (5, 5) lies off the tap area, yet the release still reaches the trigger that
    // took the press.
    events.Enqueue({PointerAction::Up, {5, 5}});
    Frame();
    EXPECT_TRUE(flap->Folded());
}

TEST_F(FoldableItemTest, AnAnimatedLineScrollsItsOwnMaterial) {
    auto* object = GameObject::Create("Line");
    auto* line = object->AddComponent<LineRenderer>();
    // The material has to be noted before the AnimatedLine is added, since adding it replaces the
    // line's material with one of its own.
    auto shared = line->sharedMaterial;
    auto* animated = object->AddComponent<AnimatedLine>();
    animated->speed = {1, 0};
    EXPECT_NE(line->sharedMaterial, shared);
    Frame(0.25);
    Frame(0.25);
    // A speed of 1 per second over two frames of 0.25 s gives an offset of 0.5. The material noted
    // at the start must not move, or other lines using it would scroll too.
    EXPECT_NEAR(line->sharedMaterial->mainTextureOffset().x, 0.5f, 1e-5f);
    EXPECT_EQ(line->sharedMaterial->mainTextureOffset().y, 0);
    EXPECT_EQ(shared->mainTextureOffset(), Vector2(0, 0));
}

} // namespace
