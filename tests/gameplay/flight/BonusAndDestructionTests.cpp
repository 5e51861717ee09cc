/*
 * Covers the plane count that rings and deaths change, and the breaking of towers hit by planes.
 * The count cases use a bare BonusManager and record its events in order. The tower cases build a
 * small physics scene, run frames and count the pieces whose bodies are no longer kinematic.
 * Destruction gets its plane count from the registered manager, so the fixture registers one
 * before a tower is built.
 */
#include "core/registry/ManagersHolder.h"
#include "gameplay/flight/BonusManager.h"
#include "gameplay/flight/Destruction.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "support/EngineFixture.h"

using namespace Platform;
using Core::ManagersSystem::ManagersHolder;
using Gameplay::Fly::BonusManager;
using Gameplay::Fly::BonusType;
using ObjectDestruction::Destruction;

namespace {

TEST(BonusManager, RingOperationsAndDeaths) {
    struct Case {
        BonusType type;
        int bonus;
        int from;
        int expected;
    };
    const Case cases[] = {
        {BonusType::Add, 5, 1, 6},    {BonusType::Subtract, 10, 3, -7}, {BonusType::Multiply, 3, 4, 12},
        {BonusType::Divide, 2, 7, 3}, {BonusType::Divide, 2, -7, -3},   {BonusType::Multiply, 0, 9, 0},
    };
    for (const Case& c : cases) {
        BonusManager manager;
        // A new manager already counts one plane, so adding from - 1 brings it to the wanted
        // start: 7 needs 6 more, and -7 needs -8. This is done before the listeners are added, so
        // that it records no events.
        manager.ApplyBonus(BonusType::Add, c.from - 1);
        std::vector<std::string> events;
        manager.CountUpdatedEvent.Add(
            [&] { events.push_back("count " + std::to_string(manager.PlanesCount())); });
        manager.PlanesUpdatedEvent.Add(
            [&](BonusType, int bonus) { events.push_back("planes " + std::to_string(bonus)); });
        manager.ApplyBonus(c.type, c.bonus);
        EXPECT_EQ(manager.PlanesCount(), c.expected) << int(c.type) << " " << c.bonus << " on " << c.from;
        // The new count is announced before the ring, and the second event carries the ring's own
        // number, not the planes gained: tripling 4 gives "count 12", then "planes 3".
        EXPECT_EQ(events, (std::vector<std::string>{"count " + std::to_string(c.expected),
                                                    "planes " + std::to_string(c.bonus)}));
    }

    BonusManager manager;
    // Rings may push the count below zero: 1 - 10 = -9. The death that follows brings it up to 0
    // instead of down to -10.
    manager.ApplyBonus(BonusType::Subtract, 10);
    manager.RemovedPlanes(1);
    EXPECT_EQ(manager.PlanesCount(), 0); // deaths clamp at zero
    EXPECT_THROW(manager.ApplyBonus(BonusType(9), 1), ArgumentOutOfRangeException);
    // Once disabled, the manager ignores both rings and deaths, so the count stays at 0.
    manager.Disable();
    manager.ApplyBonus(BonusType::Add, 5);
    manager.RemovedPlanes(1);
    EXPECT_EQ(manager.PlanesCount(), 0);
}

TEST(Destruction, ReleasedPiecesGrowWithThePlaneCount) {
    // Small and negative counts still release 3 pieces, and large ones stop at the number of
    // pieces there are: 100 planes release all 60.
    EXPECT_EQ(Destruction::ReleasedPieces(15, 60), 12);
    EXPECT_EQ(Destruction::ReleasedPieces(2, 60), 3);
    EXPECT_EQ(Destruction::ReleasedPieces(100, 60), 60);
    EXPECT_EQ(Destruction::ReleasedPieces(-4, 10), 3);
}

class DestructionTest : public Testing::EngineTest {
protected:
    std::shared_ptr<BonusManager> bonus = std::make_shared<BonusManager>();
    Destruction* destruction = nullptr;

    void SetUp() override {
        ManagersHolder::ClearForTests();
        ManagersHolder::AddManager(bonus);
    }
    void TearDown() override {
        EngineTest::TearDown();
        ManagersHolder::ClearForTests();
    }
    // A tower of `pieces` boxes under a root with its own body and collider, standing on the ground.
    void Build(int pieces, bool noSupports = false) {
        // The fields of Destruction are assigned after AddComponent, so waking must wait until the
        // scope closes; otherwise the component would start without its exploder.
        Engine::BuildScope scene(*engine);
        // Without the ground nothing lies under the tower, which is the state that
        // breakOnNoSupports reacts to.
        if (!noSupports) {
            auto* ground = GameObject::Create("Ground");
            ground->transform().SetPosition({0, -0.5f, 0});
            ground->AddComponent<BoxCollider>()->SetSize({20, 1, 20});
        }
        auto* root = GameObject::Create("Tower");
        root->transform().SetPosition({0, 0.5f, 0});
        root->AddComponent<BoxCollider>()->SetSize({1, 1, 1});
        auto* body = root->AddComponent<Rigidbody>();
        body->SetUseGravity(false);
        for (int i = 0; i < pieces; ++i) {
            auto* piece = GameObject::Create("Piece", root->transform());
            piece->transform().SetLocalPosition({0, 0.5f + float(i), 0});
            piece->AddComponent<BoxCollider>();
            piece->AddComponent<Rigidbody>();
        }
        auto* exploder = GameObject::Create("Exploder", root->transform());
        destruction = root->AddComponent<Destruction>();
        destruction->exploder = exploder->AddComponent<SphereCollider>();
        destruction->breakOnNoSupports = noSupports;
    }
    // Counts freed pieces. A piece is held in place while its body is kinematic and is released
    // when that is switched off.
    int Released() const {
        int count = 0;
        for (size_t i = 1; i < destruction->rigids.size(); ++i) { // [0] is the root's own body
            count += destruction->rigids[i]->isKinematic() ? 0 : 1;
        }
        return count;
    }
};

TEST_F(DestructionTest, PlaneContactBreaksTwiceAndSoundsAreLimited) {
    Build(9);
    Frame();
    EXPECT_EQ(Released(), 0);
    EXPECT_FALSE(destruction->exploder->gameObject().activeSelf());

    auto* crate = GameObject::Create("Crate");
    crate->transform().SetPosition({0, 0.5f, 0.9f});
    crate->AddComponent<SphereCollider>();
    crate->AddComponent<Rigidbody>()->SetIsKinematic(true);
    // A frame of one fixed step lets physics run, so the contact is reported before the check.
    Frame(Engine::FixedDeltaTime);
    EXPECT_EQ(Released(), 0); // not a plane

    crate->SetTag("Plane");
    crate->transform().SetPosition({0, 0.5f, -0.9f});
    // Three contacts are made although the effects are limited, so the later checks show that
    // repeated hits add neither more released pieces nor more sounds than allowed.
    for (int i = 0; i < 3; ++i) {
        crate->transform().SetPosition({0, 20, 0}); // away and back: a fresh contact each time
        Frame(Engine::FixedDeltaTime);
        crate->transform().SetPosition({0, 0.5f, 0.9f});
        Frame(Engine::FixedDeltaTime);
    }
    EXPECT_EQ(Released(), 2); // 3 pieces of the whole list (the root's own body counts as one)
    EXPECT_TRUE(destruction->exploder->gameObject().activeSelf());
    // The count stops exactly at the limit.
    EXPECT_EQ(destruction->soundsCount, Destruction::SoundLimit);
}

TEST_F(DestructionTest, BreaksInTheFirstFrameWithNothingBelow) {
    Build(4, true);
    Frame();
    EXPECT_GE(destruction->soundsCount, 1);
    // The 4 pieces and the root make 5 bodies. Three are chosen and one of them is the root's,
    // which leaves 2 pieces released.
    EXPECT_EQ(Released(), 2);
}

} // namespace
