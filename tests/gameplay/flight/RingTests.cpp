/*
 * Checks how a bonus ring labels itself and how it reports to the plane counter. MakeRing builds a
 * complete ring, awake by the time the caller gets it, and Fly drops a kinematic body where it
 * should touch one. The counter is registered only in the second test, after the rings exist, so
 * that test covers both the waiting and the joining. From there a contact goes from the ring to
 * the BonusManager, whose event the test records.
 */
#include "core/registry/ManagersHolder.h"
#include "gameplay/flight/BonusManager.h"
#include "gameplay/flight/Ring.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "support/EngineFixture.h"

using namespace Platform;
using namespace Gameplay::Fly;
using Core::ManagersSystem::ManagersHolder;

namespace {

class RingTest : public Testing::EngineTest {
protected:
    // Rings must wake with no counter registered, so one left by an earlier test would spoil the
    // check for waiting.
    void SetUp() override { ManagersHolder::ClearForTests(); }
    void TearDown() override {
        EngineTest::TearDown();
        ManagersHolder::ClearForTests();
    }
    Ring* MakeRing(const char* name, BonusType type, int value, Vector3 at, bool withTemplate = true) {
        // Holds back the waking until the function returns, so the ring starts with its bonus,
        // type, label and templates set.
        Engine::BuildScope scene(*engine);
        auto* object = GameObject::Create(name);
        object->transform().SetPosition(at);
        object->AddComponent<BoxCollider>()->SetIsTrigger(true);
        auto* ring = object->AddComponent<Ring>();
        ring->bonus = value;
        ring->bonusType = type;
        ring->bonusLabel = GameObject::Create("Label", object->transform())->AddComponent<Text>();
        // A marker text: if it is still there later, the ring did not write to its label.
        ring->bonusLabel->SetText("scene text");
        ring->background = GameObject::Create("Background", object->transform())->AddComponent<Image>();
        if (withTemplate) {
            // The bonus replaces {0}, so 5 gives "+5". Add and Multiply alone have entries, which
            // leaves Divide as the case without a template.
            ring->bonusTemplates = {{BonusType::Add, "+{0}", {0, 1, 0, 1}, nullptr},
                                    {BonusType::Multiply, "x{0}", {0, 0, 1, 1}, nullptr}};
        }
        return ring;
    }
    // Sets no tag; the collider and the kinematic body are enough to set off the rings here.
    void Fly(Vector3 at) {
        auto* plane = GameObject::Create("Plane");
        plane->transform().SetPosition(at);
        plane->AddComponent<SphereCollider>();
        plane->AddComponent<Rigidbody>()->SetIsKinematic(true);
    }
};

TEST_F(RingTest, LabelAndColourComeFromTheTemplateOfItsType) {
    Ring* add = MakeRing("Add", BonusType::Add, 5, {0, 0, 0});
    Ring* times = MakeRing("Times", BonusType::Multiply, 2, {10, 0, 0});
    Ring* bare = MakeRing("Bare", BonusType::Divide, 2, {20, 0, 0});
    EXPECT_EQ(add->bonusLabel->text(), "+5");
    EXPECT_EQ(times->bonusLabel->text(), "x2");
    EXPECT_EQ(times->background->color(), Color(0, 0, 1, 1));
    EXPECT_EQ(bare->bonusLabel->text(), "scene text"); // no template for its type: left as it is
}

TEST_F(RingTest, JoinsTheCounterOnceThereIsOneAndFiresOnce) {
    Ring* add = MakeRing("Add", BonusType::Add, 5, {0, 0, 0});
    Ring* times = MakeRing("Times", BonusType::Multiply, 2, {0.5f, 0, 0});
    // With no counter to find, the ring must get through a frame and stay uninitialized.
    Frame();
    EXPECT_FALSE(add->initialized());
    auto counter = std::make_shared<BonusManager>();
    // Registered after the rings woke; the next frame has to pick it up.
    ManagersHolder::AddManager(counter);
    Frame();
    EXPECT_TRUE(add->initialized());

    std::vector<int> counts;
    counter->CountUpdatedEvent.Add([&] { counts.push_back(counter->PlanesCount()); });
    Fly({0.25f, 0, 0}); // into both rings in one step
    Frame(Engine::FixedDeltaTime);
    // A second step with the plane still in place would add a third entry if a ring could fire
    // twice.
    Frame(Engine::FixedDeltaTime);
    EXPECT_EQ(counts.size(), 2u);
    EXPECT_FALSE(add->gameObject().activeSelf());
    EXPECT_FALSE(times->gameObject().activeSelf());
    // Starting from 1, Add first gives (1 + 5) * 2 = 12 and Multiply first gives 1 * 2 + 5 = 7.
    EXPECT_TRUE(counter->PlanesCount() == 12 || counter->PlanesCount() == 7); // in contact order
}

} // namespace
