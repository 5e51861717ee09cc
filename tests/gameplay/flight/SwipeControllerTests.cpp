/*
 * Feeds pointer events through the event system to a swipe controller on a 1080 by 1920 area and
 * checks the direction, distance and events it reports. The classification of a drag vector is
 * tested alone, through the static function. The other tests queue one event and run one fixed
 * step at a time, because Dir describes the movement of the latest step, whereas Distance runs
 * from the press until the finger lifts.
 */
#include "gameplay/flight/SwipeController.h"
#include "platform/engine/GameObject.h"
#include "platform/input/EventSystem.h"
#include "support/EngineFixture.h"
#include "support/RectRaycaster.h"

using namespace Platform;
using Gameplay::Fly::SwipeController;
using Direction = SwipeController::DraggedDirection;

namespace {

TEST(SwipeClassification, LongerAxisWinsAndTiesGoVertical) {
    // A tie goes to the vertical axis, so (3, 3) is Up and (-20, -20) is Down. Up needs a positive
    // y, which is why the zero vector counts as Down.
    const std::pair<Vector3, Direction> cases[] = {
        {{30, 10, 0}, Direction::Right}, {{10, 30, 0}, Direction::Up}, {{-20, -20, 0}, Direction::Down},
        {{-5, 1, 0}, Direction::Left},   {{0, 0, 0}, Direction::Down}, {{3, 3, 0}, Direction::Up},
    };
    for (const auto& [vector, expected] : cases) {
        EXPECT_EQ(SwipeController::GetDragDirection(vector), expected) << vector.x << ", " << vector.y;
    }
}

class SwipeTest : public Testing::EngineTest {
protected:
    Testing::RectRaycaster raycaster;
    SwipeController* swipe = nullptr;
    int ended = 0, started = 0;
    std::vector<Direction> swipes;

    void SetUp() override {
        EventSystem::Get().AddRaycaster(raycaster);
        auto* surface = GameObject::Create("InputSurface");
        raycaster.areas.push_back({surface, {0, 0}, {1080, 1920}});
        swipe = surface->AddComponent<SwipeController>();
        swipe->SwipeEndedEvent.Add([this] { ++ended; });
        swipe->SwipeStartedEvent.Add([this] { ++started; });
        swipe->SwipeEvent.Add([this](Direction direction) { swipes.push_back(direction); });
    }
    // One physics step per pointer event.
    void Pointer(PointerAction action, Vector2 at) {
        EventSystem::Get().Enqueue({action, at});
        Frame(Engine::FixedDeltaTime);
    }
};

TEST_F(SwipeTest, FingerMotionGivesSidewaysDirectionEveryStep) {
    Pointer(PointerAction::Down, {500, 900});
    Pointer(PointerAction::Move, {530, 910}); // right: -1
    EXPECT_EQ(swipe->Dir, -1);
    EXPECT_EQ(swipes.back(), Direction::Right);
    EXPECT_EQ(started, 1);                    // the first movement begins the drag: no threshold
    Pointer(PointerAction::Move, {530, 960}); // only vertical: 0
    EXPECT_EQ(swipe->Dir, 0);
    Pointer(PointerAction::Move, {400, 960}); // left: +1
    EXPECT_EQ(swipe->Dir, 1);
    Frame(Engine::FixedDeltaTime); // held still
    EXPECT_EQ(swipe->Dir, 0);
    // Distance survives the still step that reset Dir: from the press at (500, 900) to (400, 960)
    // is (-100, 60).
    EXPECT_EQ(swipe->Distance, Vector3(-100, 60, 0));

    Pointer(PointerAction::Up, {400, 960});
    EXPECT_EQ(ended, 2); // the drag's end and the finger's lift
    EXPECT_EQ(swipe->Distance, Vector3(0));
    EXPECT_EQ(swipe->Dir, 0);
}

TEST_F(SwipeTest, DisablingWhileHeldEndsTheSwipeOnce) {
    Pointer(PointerAction::Down, {500, 900});
    Pointer(PointerAction::Move, {600, 900});
    ASSERT_EQ(swipe->Dir, -1);
    swipe->SetEnabled(false);
    EXPECT_EQ(swipe->Dir, 0);
    // One end is raised here, against two on a lift, although no Up event has arrived.
    EXPECT_EQ(ended, 1);
    Frame(Engine::FixedDeltaTime);
    EXPECT_EQ(swipe->Dir, 0);
}

} // namespace
