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

using namespace Platform;
using namespace Gameplay::Fly;
using Core::ManagersSystem::ManagersHolder;
using Gameplay::Skins::SkinsManager;
using SkinType = SkinsManager::SkinType;

namespace {

// The flight scene's group as the level sees it: three slots, two plane skins, the managers it reads.
class PlanesManagerTest : public Testing::AudioTest {
protected:
    Template planeA{"PlaneA", [](GameObject& root) { root.AddComponent<PlaneController>(); }};
    Template planeB{"PlaneB", [](GameObject& root) { root.AddComponent<PlaneController>(); }};
    std::unique_ptr<AudioClip> appearSound = Clip(0.2);
    std::shared_ptr<SkinsManager> skins;
    PlanesManager* group = nullptr;
    MovementController* movement = nullptr;
    SwipeController* swipe = nullptr;

    void SetUp() override {
        AudioTest::SetUp();
        StartManager();
        skins = Testing::RegisterFlightManagers(*engine, data.File("data"), "Configs/FlightTest",
                                                R"({"planes": [{"id": 1}, {"id": 2}], "bombs": [{"id": 1}]})")
                    .skins;

        Engine::BuildScope scene(*engine);
        auto* carrier = GameObject::Create("Carrier");
        movement = carrier->AddComponent<MovementController>();
        swipe = GameObject::Create("Input")->AddComponent<SwipeController>();
        auto* holder = GameObject::Create("PlanesHolder", carrier->transform());
        auto* died = GameObject::Create("DiedPlanes");
        auto* pointer = GameObject::Create("RotationPointer");
        group = GameObject::Create("Planes")->AddComponent<PlanesManager>();
        for (int i = 0; i < 3; ++i) {
            auto* marker = GameObject::Create("Slot" + std::to_string(i), holder->transform());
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
    std::vector<int> Slots() const {
        std::vector<int> slots;
        for (const auto& plane : group->planeInstances()) {
            slots.push_back(plane->globalIndex());
        }
        return slots;
    }
    size_t Vibrations() const { return vibrator->requests().size(); }
};

TEST_F(PlanesManagerTest, StartsWithOnePlaneInSlotZeroAndRegistersItsRingCounter) {
    EXPECT_EQ(Slots(), std::vector<int>{0});
    EXPECT_EQ(&ManagersHolder::GetManager<BonusManager>(), &group->bonusManager());
    EXPECT_EQ(group->planeInstances()[0]->gameObject().name(), "PlaneA");
}

TEST_F(PlanesManagerTest, RingsFillTheLowestFreeSlotsAsFarAsTheyGo) {
    int updates = 0;
    group->PlanesUpdated.Add([&] { ++updates; });
    size_t before = Vibrations();
    group->bonusManager().ApplyBonus(BonusType::Add, 5);
    EXPECT_EQ(Slots(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(Vibrations(), before + 1); // one appear sound and vibration per ring
    group->bonusManager().ApplyBonus(BonusType::Multiply, 1);
    EXPECT_EQ(Vibrations(), before + 2); // nothing to add, still the feedback
    EXPECT_EQ(group->PlanesCount(), 3);

    group->bonusManager().ApplyBonus(BonusType::Divide, 2); // 3 - 3/2 = 2 leave, newest first
    EXPECT_EQ(Slots(), std::vector<int>{0});
    group->bonusManager().ApplyBonus(BonusType::Divide, 1);
    EXPECT_EQ(group->PlanesCount(), 1);
}

TEST_F(PlanesManagerTest, ADeadPlaneFreesItsSlotForTheNextOne) {
    group->AddPlanes(2);
    PlaneController* middle = group->planeInstances()[1].Get();
    size_t before = Vibrations();
    middle->DiedEvent.Invoke(1, middle);
    EXPECT_EQ(Vibrations(), before + 1) << "a lost plane is felt";
    EXPECT_EQ(Slots(), (std::vector<int>{0, 2}));
    EXPECT_EQ(group->bonusManager().PlanesCount(), 0); // the logical count is the rings' business: 1 - 1
    group->AddPlanes(1);
    EXPECT_EQ(Slots(), (std::vector<int>{0, 2, 1}));
}

TEST_F(PlanesManagerTest, LogicalCountAtZeroStopsTheCarrier) {
    movement->Play();
    group->bonusManager().ApplyBonus(BonusType::Subtract, 3);
    EXPECT_TRUE(movement->stopped());
}

TEST_F(PlanesManagerTest, SwipesTurnThePointerOncePerDirection) {
    auto angleTo = [&](const Vector3& euler) {
        return Math::Angle(group->rotationPointer->localRotation(), Math::Euler(euler));
    };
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
    swipe->SwipeEvent.Invoke(SwipeController::DraggedDirection::Left);
    engine->RunFor(1.1);
    EXPECT_LT(angleTo(group->leftRotation), 0.5f);
}

TEST_F(PlanesManagerTest, SkinChangeRebuildsTheGroupWithOnePlane) {
    group->AddPlanes(2);
    skins->Purchase(SkinType::Plane, 2);
    skins->Select(SkinType::Plane, 2);
    Frame();
    ASSERT_EQ(group->PlanesCount(), 1);
    EXPECT_EQ(group->planeInstances()[0]->gameObject().name(), "PlaneB");
    EXPECT_EQ(Slots(), std::vector<int>{0});
    group->AddPlanes(1);
    EXPECT_EQ(Slots(), (std::vector<int>{0, 1}));
}

} // namespace
