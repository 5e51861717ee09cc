/*
 * Puts obstacles into a bare engine scene and checks what sets them moving: a touch by an object
 * tagged Plane, or time alone. Body makes the objects that can fall and Touch the kinematic ones
 * that set them off. Results are read back from the transforms after a number of fixed steps or
 * seconds. Where a component needs its fields before it wakes, it is built inside a BuildScope.
 */
#include "gameplay/flight/Obstacles.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "support/EngineFixture.h"

using namespace Platform;
using namespace Gameplay::Fly;

namespace {

class ObstacleTest : public Testing::EngineTest {
protected:
    // The Rigidbody keeps its default settings here; the bomb and drone tests expect the obstacle
    // component to hold the body in place until a plane touches it.
    GameObject* Body(const char* name, Vector3 at) {
        auto* object = GameObject::Create(name);
        object->transform().SetPosition(at);
        object->AddComponent<SphereCollider>();
        object->AddComponent<Rigidbody>();
        return object;
    }
    // The tag doubles as the object's name. The body is kinematic, so it stays where it was put
    // instead of falling away from the obstacle.
    GameObject* Touch(const char* tag, Vector3 at) {
        auto* object = GameObject::Create(tag);
        object->SetTag(tag);
        object->transform().SetPosition(at);
        object->AddComponent<BoxCollider>();
        object->AddComponent<Rigidbody>()->SetIsKinematic(true);
        return object;
    }
    void Steps(int count) {
        for (int i = 0; i < count; ++i) {
            Frame(Engine::FixedDeltaTime);
        }
    }
};

TEST_F(ObstacleTest, BombWithoutEffectsStillDropsAndLetsItsBalloonsGo) {
    // Declared outside the scope because the checks use them after it has closed and the
    // components have woken.
    GameObject *bombObject, *balloonObject;
    Bomb* bomb;
    {
        Engine::BuildScope scene(*engine); // fields are set before anything wakes, as in a scene
        bombObject = Body("Bomb", {0, 10, 0});
        balloonObject = Body("Balloon", {0, 12, 0});
        auto* balloon = balloonObject->AddComponent<Balloon>();
        balloon->upwardsSpeed = 2000;
        balloonObject->GetComponent<Rigidbody>()->SetIsKinematic(true);
        bomb = bombObject->AddComponent<Bomb>();
        bomb->body = bombObject->GetComponent<Rigidbody>();
        bomb->balloons = {balloon};
    }
    Steps(10);
    EXPECT_FLOAT_EQ(bombObject->transform().position().y, 10); // hangs

    Touch("Crate", {0, 10, 0.5f});
    Steps(2);
    EXPECT_TRUE(bomb->body->isKinematic()); // not a plane: nothing happens

    // None of the bomb's effect fields were set, so the drop and the release of the balloon must
    // work without them.
    Touch("Plane", {0, 10, -0.5f});
    Steps(30);
    EXPECT_LT(bombObject->transform().position().y, 10);
    EXPECT_GT(balloonObject->transform().position().y, 12);
}

TEST_F(ObstacleTest, DroneWithoutEffectFallsWhenAPlaneHitsIt) {
    auto* droneObject = Body("Drone", {0, 5, 0});
    droneObject->AddComponent<Drone>();
    Steps(5);
    EXPECT_FLOAT_EQ(droneObject->transform().position().y, 5);
    Touch("Plane", {0.5f, 5, 0});
    Steps(30);
    EXPECT_LT(droneObject->transform().position().y, 4.5f);
}

TEST_F(ObstacleTest, LevitationFloatsTheGivenNumberOfTimes) {
    struct Case {
        int loops;
        float endY;
    };
    // One loop ends at the top, 3; the second runs back down, so two loops end at 0.
    for (const Case& c : {Case{1, 3}, Case{2, 0}}) {
        GameObject* object;
        {
            Engine::BuildScope scene(*engine);
            object = GameObject::Create("Float");
            auto* levitation = object->AddComponent<LevitationComponent>();
            levitation->endPosition = 3;
            levitation->duration = 1;
            levitation->loopsCount = c.loops;
        }
        // Five seconds outlast both cases, so the height read next is the resting one.
        engine->RunFor(5);
        EXPECT_NEAR(object->transform().position().y, c.endY, 1e-3f) << c.loops;
        Object::Destroy(object);
        Frame();
    }
}

TEST_F(ObstacleTest, CarDrivesItsLoopAndJumpsBackToTheStart) {
    auto* a = GameObject::Create("A");
    auto* b = GameObject::Create("B");
    b->transform().SetPosition({10, 0, 0});
    Gameplay::Environment::Car* car;
    {
        Engine::BuildScope scene(*engine);
        car = GameObject::Create("Car")->AddComponent<Gameplay::Environment::Car>();
        car->points = {&a->transform(), &b->transform()};
        // This value acts as the seconds for a lap, not units per second: the car is past 9 of 10
        // units at 1.95 s, where 2 units a second would give 3.9.
        car->speed = 2;
    }
    engine->RunFor(1.95);
    EXPECT_GT(car->transform().position().x, 9);
    // At 2.05 s the second lap has just begun. The car is back near A at once, so it does not
    // drive the way from B to A.
    engine->RunFor(0.1);
    EXPECT_LT(car->transform().position().x, 1); // a new lap from the first point
}

TEST_F(ObstacleTest, RotatingPartSpinsAtItsRate) {
    auto* part = GameObject::Create("Fan")->AddComponent<RotatingObstaclePart>();
    part->direction = {0, 90, 0};
    // Fifty steps are one second, so 90 degrees a second gives 90.
    Steps(50);
    EXPECT_NEAR(part->transform().eulerAngles().y, 90, 0.1f);
}

} // namespace
