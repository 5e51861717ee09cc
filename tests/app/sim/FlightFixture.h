/*
 * Assembles a playable flight in code and lets a bot fly it, so that tests can compare the outcome
 * with what they placed. SetUp installs the bot and the managers, then builds the scene objects
 * and connects them through their public fields. A test next adds rings and bombs, which need the
 * engine and scene that SetUp prepared, and starts the flight with Fly. The bot and the test share
 * one finger, so a test can see whether it is pressed.
 */
#pragma once

#include "app/sim/Finger.h"
#include "app/sim/FlightBot.h"
#include "core/config/ConfigManager.h"
#include "core/config/DefaultConfig.h"
#include "core/registry/ManagersHolder.h"
#include "core/storage/DataSaveSystem.h"
#include "core/storage/DataSaveWatcher.h"
#include "core/storage/DataSaver.h"
#include "core/wallet/PlayerWallet.h"
#include "gameplay/flight/BonusManager.h"
#include "gameplay/flight/MovementController.h"
#include "gameplay/flight/Obstacles.h"
#include "gameplay/flight/PlaneController.h"
#include "gameplay/flight/PlanesManager.h"
#include "gameplay/flight/Ring.h"
#include "gameplay/flight/SpeedController.h"
#include "gameplay/flight/SwipeController.h"
#include "platform/input/EventSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/resources/Resources.h"
#include "support/FlightManagers.h"
#include "support/RectRaycaster.h"
#include "tests/core/audio/AudioFixture.h"

#include <memory>

namespace Testing {

// A small flight as the flight scene lays it out: a carrier flying along world x, its side mount sliding
// along z between -10 and 10, six formation slots in a V, a screen-wide swipe surface, and whatever
// rings and obstacles a test places. The bot of the given strength plays it through the finger.
class FlightFixture : public AudioTest {
protected:
    // Only stored here; SetUp passes it to the bot. The tests use 1 for a bot that picks good
    // rings and 0 for one that flies into bad ones.
    explicit FlightFixture(double strength) : _strength(strength) {}

    // The group's skin keeps a pointer to this template, so it has to stay a member that lives
    // through the whole test.
    Platform::Template planeTemplate{"Plane", [](Platform::GameObject& root) {
                                         root.SetTag("Plane");
                                         root.AddComponent<Platform::SphereCollider>();
                                         auto* body = root.AddComponent<Platform::Rigidbody>();
                                         // Kinematic and without gravity, so physics neither pulls
                                         // the plane down nor pushes it out of formation.
                                         body->SetIsKinematic(true);
                                         body->SetUseGravity(false);
                                         auto* plane = root.AddComponent<Gameplay::Fly::PlaneController>();
                                         plane->rigidBody = body;
                                         plane->scaleDuration = 0.1f;
                                     }};
    std::unique_ptr<Platform::AudioClip> appearSound = Clip(0.1);
    RectRaycaster raycaster;
    App::Sim::Finger finger;
    // These stay null until SetUp fills them. They point at objects made through the engine, so
    // the fixture must not delete them.
    App::Sim::FlightBot* bot = nullptr;
    Gameplay::Fly::PlanesManager* group = nullptr;
    Gameplay::Fly::MovementController* movement = nullptr;
    Platform::Transform* mount = nullptr;

    void SetUp() override {
        AudioTest::SetUp();
        // The bot before the event system, as the runner installs it.
        bot = &engine->AddSystem<App::Sim::FlightBot>(finger, _strength, 7);
        // Registered while still empty; its one area is added below, once the input surface
        // exists.
        Platform::EventSystem::Get().AddRaycaster(raycaster);
        StartManager();
        // The inline catalogue offers one plane and one bomb, both with id 1. The skin given to
        // the group below uses the same id.
        RegisterFlightManagers(*engine, data.File("data"), "Configs/SimFlight",
                               R"({"planes": [{"id": 1}], "bombs": [{"id": 1}]})");

        using namespace Platform;
        // Stays open to the end of SetUp, so the objects are created and their fields connected
        // within one scope.
        Engine::BuildScope scene(*engine);
        auto* carrier = GameObject::Create("Carrier");
        movement = carrier->AddComponent<Gameplay::Fly::MovementController>();
        // A child of the carrier, so it travels forward with it while its own sideways slide stays
        // separate.
        mount = &GameObject::Create("SideMount", carrier->transform())->transform();
        auto* holder = GameObject::Create("PlanesHolder", *mount);
        auto* surface = GameObject::Create("InputSurface");
        // Covers the whole 1080 by 1920 screen, so the finger can press anywhere and still hit the
        // swipe surface.
        raycaster.areas.push_back({surface, {0, 0}, {1080, 1920}});
        auto* swipe = surface->AddComponent<Gameplay::Fly::SwipeController>();
        movement->swipeController = swipe;
        movement->parent = mount;
        group = GameObject::Create("Planes")->AddComponent<Gameplay::Fly::PlanesManager>();
        // Offsets along x and z from the holder. Flight goes toward larger x, so negative x lies
        // behind the leading slot. With the carrier at x 100 and the mount at z 6, slot {-1.2,
        // 1.2} sits at x 98.8, z 7.2.
        const float slots[][2] = {{0, 0},        {-1.2f, 1.2f},  {-1.2f, -1.2f},
                                  {-2.4f, 2.4f}, {-2.4f, -2.4f}, {-3.6f, 0}};
        for (const auto& slot : slots) {
            auto* marker = GameObject::Create("Slot", holder->transform());
            marker->transform().SetLocalPosition({slot[0], 0, slot[1]});
            // Despite its name, this list holds the slot markers in formation order, not the
            // planes themselves.
            group->planes.emplace_back(&marker->transform());
        }
        group->skins = {{1, &planeTemplate, nullptr, nullptr}};
        group->movementController = movement;
        group->planeAppearSound = appearSound.get();
        group->planesHolder = &holder->transform();
        // Created without a parent, so what hangs under it does not travel with the carrier,
        // unlike the children of planesHolder.
        group->diedPlanesHolder = &GameObject::Create("DiedPlanes")->transform();
        group->swipeController = swipe;
        group->rotationPointer = &GameObject::Create("RotationPointer")->transform();
    }
    void TearDown() override {
        AudioTest::TearDown();
        Platform::Resources::Clear();
    }

    // A ring gate at flight height.
    Gameplay::Fly::Ring* PlaceRing(float x, float z, Gameplay::Fly::BonusType type, int value) {
        // SetUp's scope has closed by the time a test places things, so each placement opens its
        // own.
        Platform::Engine::BuildScope scene(*engine);
        auto* object = Platform::GameObject::Create("Ring");
        object->transform().SetPosition({x, Gameplay::Fly::MovementController::FlightHeight, z});
        auto* trigger = object->AddComponent<Platform::BoxCollider>();
        // The gate is 4 wide along z: placed at z 6 it spans 4 to 8, so rings in lanes at -6, 0
        // and 6 leave gaps of 2 between them.
        trigger->SetSize({2, 12, 4});
        // A trigger reports the planes that enter it without blocking them.
        trigger->SetIsTrigger(true);
        auto* ring = object->AddComponent<Gameplay::Fly::Ring>();
        ring->bonusType = type;
        ring->bonus = value;
        return ring;
    }
    // A bomb hanging at flight height.
    Gameplay::Fly::Bomb* PlaceBomb(float x, float z) {
        Platform::Engine::BuildScope scene(*engine);
        auto* object = Platform::GameObject::Create("Bomb");
        object->SetTag("Obstacle");
        object->transform().SetPosition({x, Gameplay::Fly::MovementController::FlightHeight, z});
        // Not a trigger, unlike the ring. At z 6 it spans 4.5 to 7.5, inside the width of a ring
        // in the same lane.
        object->AddComponent<Platform::BoxCollider>()->SetSize({2, 12, 3});
        auto* bomb = object->AddComponent<Gameplay::Fly::Bomb>();
        // Handed to the bomb so that tests can read it too: a body that is still kinematic shows
        // that the bomb was never touched.
        bomb->body = object->AddComponent<Platform::Rigidbody>();
        return bomb;
    }

    // Starts the flight as the level flow does, then flies `seconds`.
    void Fly(double seconds) {
        // Meant for the start of a flight only. To fly on, call engine->RunFor, as the strong
        // bot's test does with 3.2 s to pass the rings and 2.5 s more to pass the bomb.
        movement->Play();
        group->StartGame();
        engine->RunFor(seconds);
    }

private:
    double _strength;
};

} // namespace Testing
