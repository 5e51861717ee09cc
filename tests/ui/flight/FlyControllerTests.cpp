/*
 * Follows the flight intro from start to end in a single run: the cover fades out, the planes turn
 * while the camera moves to its start pose, and the camera is then set to follow the flying plane.
 * The scene is built by hand, the controller gets its links as it is created, and the clock
 * advances in three stretches with checks between them, so each stretch depends on the one before.
 */
#include "core/registry/ManagersHolder.h"
#include "gameplay/flight/BonusManager.h"
#include "gameplay/flight/CameraRigs.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/MathAssertions.h"
#include "tests/ui/effects/EffectsTesting.h"
#include "ui/effects/Fader.h"
#include "ui/flight/FlyController.h"

using namespace Platform;
using namespace Gameplay::Fly;
using Core::ManagersSystem::ManagersHolder;

namespace {

using FlyControllerTest = Testing::EffectsTest;

TEST_F(FlyControllerTest, FadesTurnsThePlanesMovesTheCameraThenFollowsTheFlyingPlane) {
    auto* cover = Element("StartFader");
    auto* background = cover->AddComponent<Image>();
    auto* fader = cover->AddComponent<UI::Fader>();
    fader->background = background;
    fader->fadeDuration = 0.5f;
    auto* camera = GameObject::Create("Camera")->AddComponent<Camera>();
    auto* holder = GameObject::Create("Holder");
    // Raised to 5 so that two mistakes would show: a plane that lost its world position when
    // detached, and a follow offset that ignored the plane's height.
    holder->transform().SetPosition({0, 5, 0});
    auto* plane = GameObject::Create("Plane", holder->transform());
    auto* startPlane = GameObject::Create("StartPlane");

    auto* intro = Configured<FlyController>(*GameObject::Create("Intro"), [&](FlyController& fly) {
        fly.startFader = fader;
        fly.targetCamera = camera;
        fly.cameraStartDuration = 1;
        fly.startPosition = {-10, 8, 0};
        fly.startRotation = {20, 90, 0};
        fly.startFieldOfView = 45;
        fly.plane = &plane->transform();
        fly.startPlane = &startPlane->transform();
    });
    ASSERT_NE(intro, nullptr);
    // Nothing here registers a BonusManager, so finding one means the controller did it while
    // waking.
    EXPECT_TRUE(ManagersHolder::Contains<BonusManager>());

    Steps(6); // the fade, 0.5 s
    EXPECT_NEAR(background->color().a, 0, 1e-4f);
    EXPECT_EQ(plane->transform().parent(), &holder->transform());
    Steps(11); // the pause, then the planes turn and the camera moves
    // The plane has left its holder, yet its world height must still be 5, not the local 0.
    EXPECT_EQ(plane->transform().parent(), nullptr);
    EXPECT_NEAR(plane->transform().position().y, 5, 1e-4f);
    Steps(10);
    EXPECT_TRUE(Testing::Near(camera->transform().localPosition(), {-10, 8, 0}));
    EXPECT_NEAR(camera->fieldOfView(), 45, 1e-3f);
    // Same orientation, whichever Euler angles name it.
    EXPECT_NEAR(std::abs(glm::dot(startPlane->transform().localRotation(), Math::Euler({180, 90, -270}))), 1,
                1e-4f);
    // A quaternion and its negative describe the same rotation, so the absolute dot product is 1
    // for either sign.
    EXPECT_NEAR(std::abs(glm::dot(plane->transform().localRotation(), Math::Euler({-10, 90, -90}))), 1,
                1e-4f);
    EXPECT_FALSE(cover->activeSelf());
    // The camera was created without this component, so the intro must have added it.
    auto* follower = camera->GetComponent<CameraMovement>();
    ASSERT_NE(follower, nullptr);
    EXPECT_EQ(follower->player.Get(), plane);
    // Camera position minus plane position: (-10, 8, 0) - (0, 5, 0) = (-10, 3, 0).
    EXPECT_TRUE(Testing::Near(follower->cameraOffset(), {-10, 3, 0}));
}

} // namespace
