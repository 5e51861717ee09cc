/*
 * Drives a carrier and its side mount through fixed-length frames and checks forward flight,
 * smoothed steering, the return after the finish, the stop and the finish trigger. The fixture
 * registers a SpeedController first, then builds the carrier with the mount as its child and wires
 * the movement component by hand. Tests steer by writing Dir on a disabled SwipeController and
 * advance time through Steps, so the expected positions follow from step counts. The finish line
 * test needs the stepping alone and builds its own colliders.
 */
#include "core/registry/ManagersHolder.h"
#include "gameplay/flight/FinishLine.h"
#include "gameplay/flight/MovementController.h"
#include "gameplay/flight/SpeedController.h"
#include "gameplay/flight/SwipeController.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "support/EngineFixture.h"

using namespace Platform;
using namespace Gameplay::Fly;
using Core::ManagersSystem::ManagersHolder;

namespace {

class MovementTest : public Testing::EngineTest {
protected:
    std::shared_ptr<SpeedController> speed = std::make_shared<SpeedController>();
    MovementController* movement = nullptr;
    SwipeController* swipe = nullptr;
    Transform* mount = nullptr;

    void SetUp() override {
        // The registry is reached statically, so a manager left by an earlier test would otherwise
        // still be there.
        ManagersHolder::ClearForTests();
        ManagersHolder::AddManager(speed);
        auto* carrier = GameObject::Create("Carrier");
        mount = &GameObject::Create("SideMount", carrier->transform())->transform();
        swipe = GameObject::Create("Input")->AddComponent<SwipeController>();
        swipe->SetEnabled(false); // Dir is set by hand below
        movement = carrier->AddComponent<MovementController>();
        movement->swipeController = swipe;
        movement->parent = mount;
        movement->minSidePosition = -8;
        movement->maxSidePosition = 8;
        movement->sidePositionResetDuration = 2;
    }
    // The engine side goes first, while the speed manager is still registered; the registry is
    // emptied after it.
    void TearDown() override {
        EngineTest::TearDown();
        ManagersHolder::ClearForTests();
    }
    // Each frame lasts exactly one fixed step, and the tests count 50 of them as one second.
    void Steps(int count) {
        for (int i = 0; i < count; ++i) {
            Frame(Engine::FixedDeltaTime);
        }
    }
};

TEST_F(MovementTest, NothingMovesBeforePlay) {
    swipe->Dir = -1;
    Steps(10);
    EXPECT_EQ(movement->transform().position(), Vector3(0));
    EXPECT_EQ(mount->position(), Vector3(0));
}

TEST_F(MovementTest, FliesForwardAndSteersWithSmoothing) {
    movement->Play();
    swipe->Dir = -1;
    Steps(50);
    EXPECT_NEAR(movement->transform().position().x, 50, 1e-2f); // 50 units a second along local x
    EXPECT_NEAR(movement->transform().localPosition().y, MovementController::FlightHeight, 1e-3f); // climbed
    // In the formula below 2 / 0.75 is about 2.667 and (1 + 2.667) * e^-2.667 about 0.255, so z
    // should be near -8 * 0.745 = -5.96.
    float z = mount->position().z;
    // Critically damped at 0.75 s: three quarters of the way after one second, never past the limit.
    EXPECT_NEAR(z, -8 * (1 - (1 + 2 / 0.75f) * std::exp(-2 / 0.75f)), 0.05f);
    swipe->Dir = 0;
    // Holding still: the leftover velocity dies away and the mount comes to rest.
    float previous = mount->position().z;
    float firstStep = 0, lastStep = 0;
    // The conditional inside picks the variable to assign: the first pass sets firstStep, the
    // other 59 overwrite lastStep, which ends as the final step's distance.
    for (int i = 0; i < 60; ++i) {
        Steps(1);
        float step = std::abs(mount->position().z - previous);
        previous = mount->position().z;
        (i == 0 ? firstStep : lastStep) = step;
    }
    EXPECT_GT(firstStep, 0.01f);
    EXPECT_LT(lastStep, 1e-3f);
    EXPECT_GE(mount->position().z, -8);
}

TEST_F(MovementTest, FinishReturnsToTheMiddleAndStopFreezes) {
    movement->Play();
    swipe->Dir = 1;
    Steps(100);
    movement->Finish();
    // One second is half of the two-second reset, so the mount must still be on its way, between 0
    // and 4.
    Steps(50);
    float afterFinish = mount->position().z;
    EXPECT_LT(afterFinish, 8 * 0.5f); // drifting back towards 0
    EXPECT_GT(afterFinish, 0);
    float x = movement->transform().position().x;
    // Stopping in mid-reset has to freeze the unfinished side move as well as the forward flight.
    movement->Stop();
    Steps(10);
    EXPECT_FLOAT_EQ(movement->transform().position().x, x);
    EXPECT_FLOAT_EQ(mount->position().z, afterFinish);
}

TEST_F(MovementTest, SmoothingTimeChangesTakeEffectOnTheNextStep) {
    movement->Play();
    swipe->Dir = -1;
    speed->MoveDuration = 0.05f;
    // Ten steps are 0.2 s, and 2 / 0.05 * 0.2 = 8, so the gap left is about 8 * 9 * e^-8 = 0.024,
    // inside the tolerance.
    Steps(10);
    EXPECT_NEAR(mount->position().z, -8, 0.05f);
}

TEST_F(MovementTest, FinishLineFiresOnceForTheFirstPlane) {
    auto* line = GameObject::Create("Finish");
    line->AddComponent<BoxCollider>()->SetIsTrigger(true);
    auto* finish = line->AddComponent<FinishLine>();
    int fired = 0;
    finish->FinishedEvent.Add([&] { ++fired; });

    auto make = [](const char* name, const char* tag, float x) {
        auto* object = GameObject::Create(name);
        object->SetTag(tag);
        object->transform().SetPosition({x, 0, 0});
        object->AddComponent<SphereCollider>();
        object->AddComponent<Rigidbody>()->SetIsKinematic(true);
        return object;
    };
    // All three start at x = -5, clear of the trigger at the origin; the untagged crate goes in
    // first to show that the tag matters.
    auto* crate = make("Crate", "Untagged", -5);
    auto* first = make("Plane1", "Plane", -5);
    auto* second = make("Plane2", "Plane", -5);
    crate->transform().SetPosition({0, 0, 0});
    Steps(1);
    EXPECT_EQ(fired, 0);
    first->transform().SetPosition({0, 0, 0});
    Steps(1);
    EXPECT_EQ(fired, 1);
    // A second plane enters as the first leaves, then the first comes back in; neither may fire
    // the event again.
    second->transform().SetPosition({0, 0, 0});
    first->transform().SetPosition({-5, 0, 0});
    Steps(2);
    first->transform().SetPosition({0, 0, 0});
    Steps(2);
    EXPECT_EQ(fired, 1);
}

} // namespace
