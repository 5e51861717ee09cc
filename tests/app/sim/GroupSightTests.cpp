#include "app/sim/GroupSight.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/MeshRenderer.h"
#include "tests/app/sim/FlightFixture.h"

#include <gtest/gtest.h>

namespace {
using namespace Platform;
using App::Sim::GroupSight;

// The group's one plane at the carrier's start, a chase camera behind it, and what the test puts between.
class GroupSightTest : public Testing::FlightFixture {
protected:
    GroupSightTest() : FlightFixture(1) {}

    Camera* camera = nullptr;
    GroupSight sight;

    void SetUp() override {
        FlightFixture::SetUp();
        Engine::BuildScope scene(*engine);
        auto* object = GameObject::Create("Main Camera");
        object->SetTag("MainCamera");
        camera = object->AddComponent<Camera>();
        object->transform().SetPosition({-25, 11, 0});
        object->transform().SetEulerAngles({16, 90, 0});
        camera->SetFieldOfView(40);
    }

    MeshRenderer* Box(const Vector3& position, const Vector3& size) {
        Engine::BuildScope scene(*engine);
        auto* object = GameObject::Create("Scenery");
        object->transform().SetPosition(position);
        object->transform().SetLocalScale(size);
        auto* renderer = object->AddComponent<MeshRenderer>();
        renderer->mesh = MeshFactory::Box();
        return renderer;
    }

    GroupSight::Frame Look() { return sight.Look(engine->scenes().active()); }
};

TEST_F(GroupSightTest, CountsFramesOnlyWhileAPlaneFliesAndJudgesViewAndSightLine) {
    // Scenery beside the line of sight, and a wall across it that is not shown yet.
    Box({-12, 5, 8}, {2, 2, 2});
    MeshRenderer* wall = Box({-12, 5, 0}, {1, 4, 4});
    wall->gameObject().SetActive(false);
    engine->RunFor(0.2);
    ASSERT_EQ(group->PlanesCount(), 1);
    GroupSight::Frame clear = Look();
    EXPECT_TRUE(clear.counted);
    EXPECT_FALSE(clear.offscreen);
    EXPECT_FALSE(clear.hidden) << "an inactive renderer is not drawn; one beside the line hides nothing";

    wall->gameObject().SetActive(true);
    GroupSight::Frame behind = Look();
    EXPECT_TRUE(behind.hidden);
    EXPECT_EQ(behind.blocker, &wall->gameObject());
    EXPECT_FALSE(behind.offscreen);
    wall->gameObject().SetActive(false);

    // Turned away, the camera has no plane in view.
    camera->transform().SetEulerAngles({16, -90, 0});
    EXPECT_TRUE(Look().offscreen);
    camera->transform().SetEulerAngles({16, 90, 0});

    // A plane taken off at the finish (inactive) is no longer looked for: no plane flies, no frame counts.
    for (const auto& plane : group->planeInstances()) {
        plane->gameObject().SetActive(false);
    }
    EXPECT_FALSE(Look().counted);
}

} // namespace
