#include "gameplay/flight/MovementController.h"
#include "gameplay/flight/PlaneController.h"
#include "gameplay/flight/PlanesManager.h"
#include "gameplay/flight/SightLine.h"
#include "gameplay/flight/SightLineFader.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/MeshRenderer.h"
#include "platform/resources/Resources.h"
#include "support/FlightManagers.h"
#include "tests/core/audio/AudioFixture.h"

using namespace Platform;
using namespace Gameplay::Fly;

namespace {

// One plane flying along x at the flight's speed with a chase camera behind and above it, and the fader
// on the camera; the test hangs scenery on the way.
class SightLineFaderTest : public Testing::AudioTest {
protected:
    Template plane{"Plane", [](GameObject& root) {
                       root.AddComponent<PlaneController>();
                       // The plane's own mesh is what is looked at, never faded.
                       root.AddComponent<MeshRenderer>()->mesh = MeshFactory::Box();
                   }};
    std::unique_ptr<AudioClip> appearSound = Clip(0.1);
    PlanesManager* group = nullptr;
    Transform* carrier = nullptr;
    Camera* camera = nullptr;
    SightLineFader* fader = nullptr;

    void SetUp() override {
        AudioTest::SetUp();
        StartManager();
        Testing::RegisterFlightManagers(*engine, data.File("data"), "Configs/FaderTest",
                                        R"({"planes": [{"id": 1}], "bombs": [{"id": 1}]})");
        Engine::BuildScope scene(*engine);
        carrier = &GameObject::Create("Carrier")->transform();
        auto* holder = GameObject::Create("PlanesHolder", *carrier);
        group = GameObject::Create("Planes", *carrier)->AddComponent<PlanesManager>();
        auto* slot = GameObject::Create("Slot0", holder->transform());
        group->planes.emplace_back(&slot->transform());
        group->skins = {{1, &plane, std::make_shared<Material>(), nullptr}};
        group->planeAppearSound = appearSound.get();
        group->planesHolder = &holder->transform();
        group->diedPlanesHolder = &GameObject::Create("DiedPlanes")->transform();
        group->rotationPointer = &GameObject::Create("RotationPointer")->transform();
        auto* eye = GameObject::Create("Main Camera", *carrier);
        eye->transform().SetLocalPosition({-25, 11, 0});
        eye->transform().SetEulerAngles({16, 90, 0});
        camera = eye->AddComponent<Camera>();
        fader = eye->AddComponent<SightLineFader>();
        fader->planesManager = group;
        fader->view = camera;
    }
    void TearDown() override {
        AudioTest::TearDown();
        Resources::Clear();
    }

    MeshRenderer* Box(const std::string& name, const Vector3& position, const Color& color) {
        Engine::BuildScope scene(*engine);
        auto* object = GameObject::Create(name);
        object->transform().SetPosition(position);
        auto* renderer = object->AddComponent<MeshRenderer>();
        renderer->mesh = MeshFactory::Box();
        renderer->sharedMaterial = std::make_shared<Material>();
        renderer->sharedMaterial->SetColor(color);
        return renderer;
    }
    // One frame of flight at the carrier's speed.
    void Fly() {
        carrier->SetPosition(carrier->position() + Vector3{MovementController::ForwardSpeed / 60.0f, 0, 0});
        engine->Step(1.0 / 60);
    }
};

TEST_F(SightLineFaderTest, WhatTheGroupPassesFadesBeforeItCutsTheLineAndComesBackOnceClear) {
    engine->RunFor(0.5); // the fader finds the scene's meshes as it starts
    ASSERT_EQ(group->PlanesCount(), 1);
    const Color red{0.9f, 0.2f, 0.2f, 1};
    // A crate at the group's height on its path, and a drone over the lane that it slips under.
    MeshRenderer* crate = Box("Crate", {20, 0, 0}, red);
    MeshRenderer* drone = Box("Drone", {30, 3, 0}, red);
    // Beside the way: never near the line.
    MeshRenderer* tree = Box("Tree", {25, 0, 9}, red);
    engine->RunFor(1.1); // the next search picks them up
    bool crateFaded = false, droneFaded = false, droneHalfway = false;
    float droneLastDrawn = 1; // its alpha on the last frame it was drawn before it went
    for (int frame = 0; frame < 120; ++frame) {
        Fly();
        const SightLine::Group flying = SightLine::FlyingPlanes(*group);
        const Vector3 eye = camera->transform().position();
        for (MeshRenderer* box : {crate, drone}) {
            const bool onLine = SightLine::SegmentHitsPlacedBox(eye, flying.centre, box->mesh->boundsMin(),
                                                                box->mesh->boundsMax(),
                                                                box->transform().localToWorldMatrix());
            EXPECT_FALSE(onLine && box->isActiveAndEnabled())
                << box->gameObject().name() << " hides the group at frame " << frame;
            // The player sees what lies ahead of the plane as it is.
            if (box->transform().position().x > flying.centre.x + 3) {
                EXPECT_TRUE(box->isActiveAndEnabled());
                EXPECT_EQ(box->sharedMaterial->color().a, 1.0f) << box->gameObject().name();
            }
        }
        crateFaded |= !crate->isActiveAndEnabled();
        const float droneAlpha = drone->sharedMaterial->color().a;
        droneHalfway |= !droneFaded && drone->isActiveAndEnabled() && droneAlpha > 0 && droneAlpha < 1;
        if (!droneFaded && drone->isActiveAndEnabled()) {
            droneLastDrawn = droneAlpha;
        }
        droneFaded |= !drone->isActiveAndEnabled();
        EXPECT_TRUE(tree->isActiveAndEnabled() && tree->sharedMaterial->color().a == 1.0f);
    }
    EXPECT_TRUE(crateFaded);
    EXPECT_TRUE(droneFaded);
    EXPECT_TRUE(droneHalfway && droneLastDrawn < 0.25f)
        << "the drone, seen coming onto the line, fades out before it gets there rather than blinks out";
    // Far behind now: both are drawn again in their own colour.
    for (MeshRenderer* box : {crate, drone}) {
        EXPECT_TRUE(box->isActiveAndEnabled()) << box->gameObject().name();
        EXPECT_EQ(box->sharedMaterial->color(), red) << box->gameObject().name();
    }
    EXPECT_EQ(fader->hiddenCount(), 0);
}

} // namespace
