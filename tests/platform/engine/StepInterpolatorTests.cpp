#include "platform/engine/GameObject.h"
#include "platform/engine/StepInterpolator.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "support/EngineFixture.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace Platform;

namespace {

// Flies along x at a steady speed, and turns about y, in fixed steps only.
class SteadyFlight : public Component {
public:
    float speed = 50;    // units per second
    float turnRate = 90; // degrees per second
    void FixedUpdate() override {
        transform().Translate({speed * Time::deltaTime(), 0, 0}, Space::World);
        transform().Rotate({0, turnRate * Time::deltaTime(), 0}, Space::Self);
    }
};

class StepInterpolatorTest : public Testing::EngineTest {
protected:
    void SetUp() override { StepInterpolator::SetDrawing(true); }
    void TearDown() override {
        EngineTest::TearDown();
        StepInterpolator::SetDrawing(false);
    }

    // A marked flier with a child one unit above it, and the same flier unmarked.
    GameObject* MarkedFlier() {
        auto* object = GameObject::Create("Marked");
        object->AddComponent<SteadyFlight>();
        object->AddComponent<StepInterpolator>();
        GameObject::Create("Child", object->transform())->transform().SetLocalPosition({0, 1, 0});
        return object;
    }

    static float Yaw(const Quaternion& rotation) {
        const Vector3 forward = rotation * Vector3(0, 0, 1);
        return std::atan2(forward.x, forward.z) * Math::Rad2Deg;
    }
};

struct DrawnRate {
    double frame; // seconds
    int steadyFrames;
};

// The drawn pose advances by the frame's own length of motion every frame, whatever the frame rate; the
// simulated one only when a step falls in the frame (at 60 a second, nothing one frame in six).
TEST_F(StepInterpolatorTest, DrawnPoseAdvancesEvenlyEveryFrameWhileTheSimulationSteps) {
    const DrawnRate rates[] = {{1.0 / 60, 60}, {1.0 / 144, 144}, {1.0 / 30, 30}, {1.0 / 50, 50}};
    for (const DrawnRate& rate : rates) {
        SCOPED_TRACE(rate.frame);
        GameObject* marked = MarkedFlier();
        auto* plain = GameObject::Create("Plain");
        plain->AddComponent<SteadyFlight>();
        const Transform& child = *marked->transform().GetChild(0);
        Frame(rate.frame);
        Frame(rate.frame);

        std::vector<float> drawnSteps, simulatedSteps, turns;
        float drawnX = marked->transform().drawnPosition().x;
        float simulatedX = marked->transform().position().x;
        float yaw = Yaw(marked->transform().drawnRotation());
        for (int i = 0; i < rate.steadyFrames; ++i) {
            Frame(rate.frame);
            const Transform& placed = marked->transform();
            drawnSteps.push_back(placed.drawnPosition().x - drawnX);
            simulatedSteps.push_back(placed.position().x - simulatedX);
            turns.push_back(Yaw(placed.drawnRotation()) - yaw);
            drawnX = placed.drawnPosition().x;
            simulatedX = placed.position().x;
            yaw = Yaw(placed.drawnRotation());
            // The child rides on its drawn parent; the drawn pose is at most one step behind.
            EXPECT_NEAR(child.drawnPosition().x, placed.drawnPosition().x, 1e-4f);
            EXPECT_NEAR(child.drawnPosition().y, 1, 1e-4f);
            EXPECT_LE(placed.position().x - placed.drawnPosition().x, 50 * 0.02f + 1e-3f);
            // Unmarked: drawn where it is, to the bit.
            EXPECT_EQ(plain->transform().drawnLocalToWorldMatrix(), plain->transform().localToWorldMatrix());
        }
        const float expected = float(50 * rate.frame);
        for (float step : drawnSteps) {
            EXPECT_NEAR(step, expected, 2e-3f);
        }
        for (float turn : turns) {
            EXPECT_NEAR(turn, float(90 * rate.frame), 0.05f);
        }
        // The simulation itself moves in whole steps only.
        for (float step : simulatedSteps) {
            const float steps = step / (50 * 0.02f);
            EXPECT_NEAR(steps, std::round(steps), 1e-3f);
        }
        if (rate.frame > 1.0 / 50 + 1e-9) {
            // Slower frames than steps: some frames run two steps.
            EXPECT_GT(*std::max_element(simulatedSteps.begin(), simulatedSteps.end()), 1.5f);
        } else if (rate.frame < 1.0 / 50 - 1e-9) {
            // Faster frames than steps: some frames run none, and show no motion of the simulation.
            EXPECT_EQ(*std::min_element(simulatedSteps.begin(), simulatedSteps.end()), 0.0f);
        }
        GameObject::Destroy(marked);
        GameObject::Destroy(plain);
        Frame(rate.frame);
    }
}

struct DrawnJump {
    const char* what;
    bool moving;
};

// A placement set outside a step is drawn there at once: at rest exactly, on the move less the part of
// its step still to come; never anywhere between the old place and the new. The next step moves on from
// the new place.
TEST_F(StepInterpolatorTest, PlacementSetOutsideAStepIsDrawnThereAtOnce) {
    const DrawnJump jumps[] = {{"at rest", false}, {"moving", true}};
    for (const DrawnJump& jump : jumps) {
        SCOPED_TRACE(jump.what);
        GameObject* marked = MarkedFlier();
        auto* flight = marked->GetComponent<SteadyFlight>();
        flight->speed = jump.moving ? 50 : 0;
        flight->turnRate = 0;
        for (int i = 0; i < 7; ++i) {
            Frame();
        }
        const float from = marked->transform().position().x;
        marked->transform().SetPosition({from + 500, 0, 0});
        const float drawn = marked->transform().drawnPosition().x;
        if (jump.moving) {
            EXPECT_GT(drawn, from + 500 - 1.0f - 1e-3f);
            EXPECT_LE(drawn, from + 500);
        } else {
            EXPECT_EQ(drawn, from + 500);
        }
        float last = drawn;
        for (int i = 0; i < 6; ++i) {
            Frame();
            const float now = marked->transform().drawnPosition().x;
            EXPECT_GE(now, from + 500 - 1.0f - 1e-3f);
            EXPECT_NEAR(now - last, jump.moving ? 50.0f / 60 : 0.0f, 2e-3f);
            last = now;
        }
        GameObject::Destroy(marked);
        Frame();
    }
}

// Objects drawn where they are, whatever their marks: one enabled this frame, one snapped inside a step,
// one given a new parent, and every one while nothing draws (headless).
TEST_F(StepInterpolatorTest, NewlyPlacedObjectsAreDrawnWhereTheyAre) {
    GameObject* marked = MarkedFlier();
    for (int i = 0; i < 5; ++i) {
        Frame();
    }
    auto expectDrawnAsPlaced = [&](const char* what) {
        EXPECT_EQ(marked->transform().drawnLocalToWorldMatrix(), marked->transform().localToWorldMatrix())
            << what;
    };
    EXPECT_NE(marked->transform().drawnPosition().x, marked->transform().position().x);

    marked->SetActive(false);
    Frame();
    marked->SetActive(true);
    expectDrawnAsPlaced("enabled this frame");
    Frame();
    Frame();

    class SnapsInStep : public Component {
    public:
        void FixedUpdate() override { GetComponent<StepInterpolator>()->Snap(); }
    };
    auto* snaps = marked->AddComponent<SnapsInStep>();
    Frame();
    Frame();
    expectDrawnAsPlaced("snapped inside its step");
    Object::Destroy(snaps);
    Frame();
    Frame();

    auto* holder = GameObject::Create("Holder");
    holder->transform().SetPosition({0, 0, 40});
    EXPECT_NE(marked->transform().drawnPosition().x, marked->transform().position().x);
    marked->transform().SetParent(&holder->transform(), true);
    expectDrawnAsPlaced("given a new parent");
    Frame();
    Frame();

    StepInterpolator::SetDrawing(false);
    for (int i = 0; i < 3; ++i) {
        Frame();
        expectDrawnAsPlaced("with nothing drawing");
    }
}

} // namespace
