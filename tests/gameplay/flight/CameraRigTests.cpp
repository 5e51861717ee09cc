/*
 * Checks how the flight camera picks its field of view, glides between views, follows the carrier
 * and adapts to the screen's shape. The fixture builds a camera under a rig with a controller that
 * owns the glides and a follower that starts disabled. The controller enables the follower only
 * when the game view glide has ended. Time is advanced through the engine, so the positions
 * checked are those reached after whole frames.
 */
#include "gameplay/flight/CameraRigs.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/ui/CanvasScaler.h"
#include "support/EngineFixture.h"

using namespace Platform;
using namespace Gameplay::Fly;

namespace {

TEST(CameraViewController, FieldOfViewFollowsTheFirstThresholdAtOrAboveTheCount) {
    CameraViewController view;
    view.planesCounts = {5, 10, 20};
    view.cameraDistance = {60, 65, 70};
    // The thresholds are inclusive and pair up with the distances by index: 5 planes still use 60,
    // while 6 move on to the threshold 10 and its 65. Past the last threshold the last value
    // stays, so 35 planes give 70.
    const std::pair<int, float> cases[] = {{1, 60}, {5, 60}, {6, 65}, {10, 65}, {11, 70}, {20, 70}, {35, 70}};
    for (const auto& [planes, fov] : cases) {
        EXPECT_FLOAT_EQ(view.FieldOfViewFor(planes), fov) << planes;
    }
}

class CameraRigTest : public Testing::EngineTest {
protected:
    GameObject* rig = GameObject::Create("CameraRig");
    GameObject* carrier = GameObject::Create("Carrier");
    CameraController* controller = nullptr;
    CameraMovement* follower = nullptr;
    Camera* camera = nullptr;

    void SetUp() override {
        // The components wake when the scope closes, by which time their references and settings
        // are in place.
        Engine::BuildScope scene(*engine);
        auto* object = GameObject::Create("Main Camera", rig->transform());
        camera = object->AddComponent<Camera>();
        follower = object->AddComponent<CameraMovement>();
        follower->player = carrier;
        follower->moveSpeed = 10;
        controller = object->AddComponent<CameraController>();
        controller->cameraMovement = follower;
        controller->gamePosition = {-20, 10, 0};
        controller->gameRotation = {20, 90, 0};
        controller->gameFieldOfView = 50;
        controller->gameDuration = 1;
        controller->endPosition = {0, 40, 0};
        controller->endDisplacement = {15, 0, 0};
        controller->endRotation = {60, 90, 0};
    }
};

TEST_F(CameraRigTest, GameViewGlidesThenHandsOverToTheFollower) {
    EXPECT_FALSE(follower->enabled());
    controller->ShowGameView();
    // The glide takes 1 second; the extra tenth leaves room for the frame in which the handover
    // happens.
    engine->RunFor(1.1);
    EXPECT_NEAR(camera->fieldOfView(), 50, 1e-3f);
    // The camera must leave the rig, since the follower now moves it on its own.
    EXPECT_EQ(camera->transform().parent(), nullptr);
    EXPECT_TRUE(follower->enabled());
    // The offset comes from where the glide ended: -20 against a carrier at 0. With the carrier
    // moved to 100, the camera settles at 100 - 20 = 80.
    Vector3 offset = follower->cameraOffset();
    EXPECT_NEAR(offset.x, -20, 1e-3f);

    carrier->transform().SetPosition({100, 0, 0});
    engine->RunFor(2);
    EXPECT_NEAR(camera->transform().position().x, 80, 0.1f); // caught up, keeping its offset
}

TEST_F(CameraRigTest, EndViewDuringTheGlideStopsItAndTheFollowerStaysOff) {
    controller->ShowGameView();
    // Stops about halfway through the glide, so the end view has to start from a position in
    // between.
    engine->RunFor(0.5);
    float x0 = camera->transform().position().x;
    float z0 = camera->transform().position().z;
    controller->ShowEndView();
    engine->RunFor(2);
    // The interrupted glide must not run its handover later, or the follower would pull the camera
    // out of the end view.
    EXPECT_FALSE(follower->enabled());
    EXPECT_NEAR(camera->transform().position().y, 40, 1e-3f);
    // Height goes to the absolute end position, while sideways the displacement is added to where
    // the camera was: 15 along x and 0 along z.
    EXPECT_NEAR(camera->transform().position().x, x0 + 15, 1e-3f);
    EXPECT_NEAR(camera->transform().position().z, z0, 1e-3f);
    // The field of view stays at the value the broken-off glide had reached, short of its target
    // of 50.
    EXPECT_NEAR(camera->fieldOfView(), 54.5f, 1e-3f);
}

TEST_F(CameraRigTest, OrthographicSizeByAspectWithTheKeyCountingAsNarrow) {
    auto* sizer = GameObject::Create("Sizer")->AddComponent<OrthographicSizeController>();
    sizer->mCamera = camera;
    sizer->keyAspectRatio = 0.5625f;
    sizer->narrowSize = 8;
    sizer->wideSize = 6;
    // An aspect equal to the key takes the narrow size, so the comparison includes the key itself.
    camera->SetAspect(0.5625f);
    EXPECT_FLOAT_EQ(sizer->CameraSize(), 8);
    camera->SetAspect(0.75f);
    EXPECT_FLOAT_EQ(sizer->CameraSize(), 6);

    for (float aspect : {0.5625f, 0.75f}) {
        camera->SetAspect(aspect);
        CanvasScaleController* adapter = nullptr;
        {
            Engine::BuildScope scene(*engine); // set up as a scene would, then wake
            auto* canvas = GameObject::Create("Canvas");
            adapter = canvas->AddComponent<CanvasScaleController>();
            adapter->canvasScaler = canvas->AddComponent<CanvasScaler>();
            adapter->mCamera = camera;
            adapter->keyAspectRatio = 0.5625f;
            adapter->matchNarrowScreen = 0;
            adapter->matchWideScreen = 1;
        }
        // The same rule selects the canvas match: 0.5625 takes the narrow value 0 and 0.75 the
        // wide value 1.
        EXPECT_FLOAT_EQ(adapter->canvasScaler->matchWidthOrHeight(), aspect <= 0.5625f ? 0.0f : 1.0f)
            << aspect;
    }
}

} // namespace
