/*
 * Checks how a flight group keeps its planes and slots in step while rings, deaths, removals and
 * skin changes act on it. The fixture registers the managers first and then builds the scene, so
 * the group wakes with its fields filled. Tests act through the group's BonusManager, through
 * AddPlanes and RemovePlanes, or by invoking a plane's DiedEvent, and read the result from
 * planeInstances. Two counts are in play and need not agree: the live planes, and the logical
 * count that BonusManager keeps. SlotsMatchPlanes ties the list, the free-slot flags and the
 * positions together, and a seeded random run repeats that check after each step.
 */
#include "core/config/ConfigManager.h"
#include "core/config/DefaultConfig.h"
#include "core/registry/ManagersHolder.h"
#include "core/storage/DataSaveSystem.h"
#include "core/storage/DataSaveWatcher.h"
#include "core/storage/DataSaver.h"
#include "core/wallet/PlayerWallet.h"
#include "gameplay/flight/BonusManager.h"
#include "gameplay/flight/MovementController.h"
#include "gameplay/flight/PlaneController.h"
#include "gameplay/flight/PlanesManager.h"
#include "gameplay/flight/SpeedController.h"
#include "platform/resources/Resources.h"
#include "support/FlightManagers.h"
#include "tests/core/audio/AudioFixture.h"

#include <random>

using namespace Platform;
using namespace Gameplay::Fly;
using Core::ManagersSystem::ManagersHolder;
using Gameplay::Skins::SkinsManager;
using SkinType = SkinsManager::SkinType;

namespace {

// The flight scene's group as the level sees it: three slots, two plane skins, the managers it reads.
class PlanesManagerTest : public Testing::AudioTest {
protected:
    // The two templates differ in name alone, which is how a test tells the skin a plane was built
    // from.
    Template planeA{"PlaneA", [](GameObject& root) { root.AddComponent<PlaneController>(); }};
    Template planeB{"PlaneB", [](GameObject& root) { root.AddComponent<PlaneController>(); }};
    // The fixture owns the clip and the group gets a raw pointer to it, so it has to outlive the
    // scene.
    std::unique_ptr<AudioClip> appearSound = Clip(0.2);
    std::shared_ptr<SkinsManager> skins;
    PlanesManager* group = nullptr;
    MovementController* movement = nullptr;
    SwipeController* swipe = nullptr;
    // Read in SetUp, so a derived fixture has to change it in its constructor.
    int slotCount = 3;

    void SetUp() override {
        AudioTest::SetUp();
        StartManager();
        // The plane ids in this configuration are the ones used in the group's skin list below; a
        // new skin needs an entry in both.
        skins = Testing::RegisterFlightManagers(*engine, data.File("data"), "Configs/FlightTest",
                                                R"({"planes": [{"id": 1}, {"id": 2}], "bombs": [{"id": 1}]})")
                    .skins;

        // Lives until SetUp returns, so every field assigned below is in place before the
        // components wake.
        Engine::BuildScope scene(*engine);
        auto* carrier = GameObject::Create("Carrier");
        movement = carrier->AddComponent<MovementController>();
        swipe = GameObject::Create("Input")->AddComponent<SwipeController>();
        auto* holder = GameObject::Create("PlanesHolder", carrier->transform());
        auto* died = GameObject::Create("DiedPlanes");
        auto* pointer = GameObject::Create("RotationPointer");
        group = GameObject::Create("Planes")->AddComponent<PlanesManager>();
        for (int i = 0; i < slotCount; ++i) {
            auto* marker = GameObject::Create("Slot" + std::to_string(i), holder->transform());
            // Markers stand 2 apart along z, at 0, 2 and 4, so a plane on the wrong marker is
            // caught by its position.
            marker->transform().SetLocalPosition({0, 0, float(i) * 2});
            group->planes.emplace_back(&marker->transform());
        }
        group->skins = {{1, &planeA, std::make_shared<Material>(), nullptr},
                        {2, &planeB, std::make_shared<Material>(), nullptr}};
        group->movementController = movement;
        group->planeAppearSound = appearSound.get();
        group->planesHolder = &holder->transform();
        group->diedPlanesHolder = &died->transform();
        group->swipeController = swipe;
        group->rotationPointer = &pointer->transform();
    }
    void TearDown() override {
        AudioTest::TearDown();
        Resources::Clear();
    }
    // Keeps the order of planeInstances, where new planes go to the end: {0, 2, 1} means that slot
    // 1 was filled last.
    std::vector<int> Slots() const {
        std::vector<int> slots;
        for (const auto& plane : group->planeInstances()) {
            slots.push_back(plane->globalIndex());
        }
        return slots;
    }
    // A running total, so tests take a reading first and compare against it.
    size_t Vibrations() const { return vibrator->requests().size(); }
    // The index is a place in planeInstances, not a slot number. The event is raised directly, so
    // the group's handling of a death is tested without a collision.
    void Kill(size_t index) {
        PlaneController* plane = group->planeInstances()[index].Get();
        plane->DiedEvent.Invoke(plane->globalIndex(), plane);
    }
    // Each live plane has a slot of its own, and the taken slots are exactly the live planes' slots.
    ::testing::AssertionResult SlotsMatchPlanes() const {
        // Here true means free, as in availableSlots: all slots start free and each live plane
        // clears its own.
        std::vector<bool> expected(group->planes.size(), true);
        for (const auto& plane : group->planeInstances()) {
            // A negative index turns into a huge value in this cast, so the range check below
            // catches it too.
            size_t slot = size_t(plane->globalIndex());
            // An entry that is already false was claimed by an earlier plane in the list.
            if (slot >= expected.size() || !expected[slot]) {
                return ::testing::AssertionFailure() << "two planes in slot " << slot;
            }
            expected[slot] = false;
            const Transform& marker = *group->planes[slot];
            if (glm::length(plane->transform().position() - marker.position()) > 1e-4f) {
                return ::testing::AssertionFailure()
                       << "the plane of slot " << slot << " is not on its marker";
            }
        }
        // Compared both ways: a slot that leaked as taken and a slot wrongly free under a plane
        // both fail here.
        if (expected != group->availableSlots()) {
            return ::testing::AssertionFailure()
                   << "a slot is marked taken with no plane in it, or free under one";
        }
        return ::testing::AssertionSuccess();
    }
};

class LargeGroupTest : public PlanesManagerTest {
protected:
    // The constructor runs before SetUp, so the scene is built with 12 slots and the random run
    // has room to leave gaps.
    LargeGroupTest() { slotCount = 12; }
};

TEST_F(PlanesManagerTest, StartsWithOnePlaneInSlotZeroAndRegistersItsRingCounter) {
    EXPECT_EQ(Slots(), std::vector<int>{0});
    // Addresses are compared because rings must reach this very counter through the registry, not
    // an equal one.
    EXPECT_EQ(&ManagersHolder::GetManager<BonusManager>(), &group->bonusManager());
    EXPECT_EQ(group->planeInstances()[0]->gameObject().name(), "PlaneA");
}

TEST_F(PlanesManagerTest, RingsFillTheLowestFreeSlotsAsFarAsTheyGo) {
    int updates = 0;
    group->PlanesUpdated.Add([&] { ++updates; });
    size_t before = Vibrations();
    // One plane is live and there are three slots, so two of the five fit; PlanesUpdated comes
    // once for each plane added.
    group->bonusManager().ApplyBonus(BonusType::Add, 5);
    EXPECT_EQ(Slots(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(Vibrations(), before + 1); // one appear sound and vibration per ring
    group->bonusManager().ApplyBonus(BonusType::Multiply, 1);
    EXPECT_EQ(Vibrations(), before + 2); // nothing to add, still the feedback
    EXPECT_EQ(group->PlanesCount(), 3);

    group->bonusManager().ApplyBonus(BonusType::Divide, 2); // 3 - 3/2 = 2 leave, newest first
    EXPECT_EQ(Slots(), std::vector<int>{0});
    // 1 - 1/1 = 0 leave, so the last plane stays.
    group->bonusManager().ApplyBonus(BonusType::Divide, 1);
    EXPECT_EQ(group->PlanesCount(), 1);
}

TEST_F(PlanesManagerTest, ADeadPlaneFreesItsSlotForTheNextOne) {
    // Adds two planes without going through the counter, whose logical count stays at 1. That is
    // why the death below brings it to 0 with two planes still flying.
    group->AddPlanes(2);
    PlaneController* middle = group->planeInstances()[1].Get();
    size_t before = Vibrations();
    middle->DiedEvent.Invoke(1, middle);
    EXPECT_EQ(Vibrations(), before + 1) << "a lost plane is felt";
    EXPECT_EQ(Slots(), (std::vector<int>{0, 2}));
    EXPECT_EQ(group->bonusManager().PlanesCount(), 0); // the logical count is the rings' business: 1 - 1
    // The new plane takes the gap at slot 1 but joins the list at its end.
    group->AddPlanes(1);
    EXPECT_EQ(Slots(), (std::vector<int>{0, 2, 1}));
}

// Slots 0, 1 and 2 taken; the slot-0 plane dies and an Add refills slot 0; a Subtract of 1 takes the
// newest plane (slot 0 again) and frees its own slot, so the next Add goes back to slot 0.
TEST_F(PlanesManagerTest, ARemovalFreesTheSlotOfThePlaneThatLeaves) {
    group->AddPlanes(2);
    Kill(0);
    group->AddPlanes(1);
    ASSERT_EQ(Slots(), (std::vector<int>{1, 2, 0}));
    group->RemovePlanes(1);
    EXPECT_EQ(Slots(), (std::vector<int>{1, 2}));
    EXPECT_TRUE(SlotsMatchPlanes());
    group->AddPlanes(1);
    EXPECT_EQ(Slots(), (std::vector<int>{1, 2, 0}));
    EXPECT_TRUE(SlotsMatchPlanes());
}

TEST_F(LargeGroupTest, DeathsRingsAndRemovalsInAnyOrderKeepOnePlanePerSlot) {
    // The fixed seed repeats the same sequence with the same standard library, so the step number
    // in a failure message can be reached again.
    std::mt19937 random(14);
    // Returns 0 to n - 1 and needs n of at least 1, hence the check for live planes before Kill.
    auto pick = [&](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(random)); };
    for (int step = 0; step < 400; ++step) {
        int live = group->PlanesCount();
        switch (pick(5)) {
        case 0:
            if (live > 0) {
                Kill(size_t(pick(live)));
            }
            break;
        case 1:
            group->bonusManager().ApplyBonus(BonusType::Add, 1 + pick(5));
            break;
        case 2:
            group->bonusManager().ApplyBonus(BonusType::Subtract, 1 + pick(4));
            break;
        case 3:
            group->bonusManager().ApplyBonus(BonusType::Multiply, 1 + pick(3));
            break;
        default:
            // The values run from 1 to 3, so the group is never divided by zero.
            group->bonusManager().ApplyBonus(BonusType::Divide, 1 + pick(3));
            break;
        }
        ASSERT_TRUE(SlotsMatchPlanes()) << "after step " << step;
        // An empty group gets one plane back, so later steps still have something to kill, remove
        // or multiply.
        if (group->PlanesCount() == 0) {
            group->AddPlanes(1);
        }
    }
}

TEST_F(PlanesManagerTest, LogicalCountAtZeroStopsTheCarrier) {
    movement->Play();
    // More is taken than the one plane the counter starts with; the carrier must stop all the
    // same.
    group->bonusManager().ApplyBonus(BonusType::Subtract, 3);
    EXPECT_TRUE(movement->stopped());
}

TEST_F(PlanesManagerTest, SwipesTurnThePointerOncePerDirection) {
    // Measures how far the pointer is from a given Euler rotation, so the three target fields can
    // be checked alike.
    auto angleTo = [&](const Vector3& euler) {
        return Math::Angle(group->rotationPointer->localRotation(), Math::Euler(euler));
    };
    // Events are invoked by hand, without any input, and each 1.1 s run gives a turn time to
    // finish before the angle is read.
    swipe->SwipeEvent.Invoke(SwipeController::DraggedDirection::Right);
    engine->RunFor(1.1);
    EXPECT_LT(angleTo(group->rightRotation), 0.5f);
    swipe->SwipeEvent.Invoke(SwipeController::DraggedDirection::Right); // same direction: no new turn
    swipe->SwipeEndedEvent.Invoke();
    engine->RunFor(1.1);
    EXPECT_LT(angleTo(group->startRotation), 0.5f);
    swipe->SwipeEvent.Invoke(SwipeController::DraggedDirection::Right); // still the last direction
    engine->RunFor(1.1);
    EXPECT_LT(angleTo(group->startRotation), 0.5f);
    // Ending a swipe does not clear the remembered direction, so it takes the opposite one to turn
    // the pointer again.
    swipe->SwipeEvent.Invoke(SwipeController::DraggedDirection::Left);
    engine->RunFor(1.1);
    EXPECT_LT(angleTo(group->leftRotation), 0.5f);
}

TEST_F(PlanesManagerTest, SkinChangeRebuildsTheGroupWithOnePlane) {
    group->AddPlanes(2);
    // The skin is bought before it is selected, and a frame is run before the group is read.
    skins->Purchase(SkinType::Plane, 2);
    skins->Select(SkinType::Plane, 2);
    Frame();
    // An ASSERT, since the next line reads element 0 and must not run on an empty list.
    ASSERT_EQ(group->PlanesCount(), 1);
    EXPECT_EQ(group->planeInstances()[0]->gameObject().name(), "PlaneB");
    EXPECT_EQ(Slots(), std::vector<int>{0});
    // Slot 1 is filled next, which shows that the rebuild freed the slots of the old planes.
    group->AddPlanes(1);
    EXPECT_EQ(Slots(), (std::vector<int>{0, 1}));
}

} // namespace
