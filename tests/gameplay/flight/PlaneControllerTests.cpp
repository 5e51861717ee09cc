/*
 * Checks how a single plane dies, leaves at the finish, banks and takes a material. The fixture
 * hangs a kinematic plane under a group object and records the index that each DiedEvent carries.
 * Blocks placed on the plane touch it in the next fixed step, and their tag decides the outcome. A
 * death and a finish both deactivate the plane and leave a DieFx copy in the scene, but the finish
 * raises no event and leaves died() false.
 */
#include "gameplay/flight/PlaneController.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/ParticleSystem.h"
#include "support/EngineFixture.h"

using namespace Platform;
using Gameplay::Fly::PlaneController;

namespace {

class PlaneTest : public Testing::EngineTest {
protected:
    // The tests look the copy up by this name to tell whether the effect was spawned and whether
    // it has gone again.
    Template burst{"DieFx", [](GameObject& root) { root.AddComponent<ParticleSystem>()->bursts = {{0, 5}}; }};
    GameObject* group = GameObject::Create("Group");
    PlaneController* plane = nullptr;
    // A list rather than a flag, so that a second death would show as a second entry.
    std::vector<int> deaths;

    void SetUp() override {
        auto* object = GameObject::Create("Plane", group->transform());
        object->SetTag("Plane");
        object->AddComponent<SphereCollider>();
        auto* body = object->AddComponent<Rigidbody>();
        body->SetIsKinematic(true);
        // Gravity starts off, so finding it on after a death shows that the death switched it on.
        body->SetUseGravity(false);
        plane = object->AddComponent<PlaneController>();
        plane->rigidBody = body;
        // With a zero start rotation, a finished reset can be compared with the identity.
        plane->startRotation = {0, 0, 0};
        plane->SetGlobalIndex(4);
        plane->SetDieFx(&burst);
        plane->DiedEvent.Add([this](int index, PlaneController*) { deaths.push_back(index); });
    }
    // Blocks have no Rigidbody; the plane's own body is the moving side of the contact.
    GameObject* Block(const char* tag, Vector3 at) {
        auto* block = GameObject::Create(tag);
        block->SetTag(tag);
        block->transform().SetPosition(at);
        block->AddComponent<BoxCollider>();
        return block;
    }
    size_t Bursts() { return GameObject::FindGameObjectsWithTag("Untagged").size(); }
    void Steps(int count) {
        for (int i = 0; i < count; ++i) {
            Frame(Engine::FixedDeltaTime);
        }
    }
};

TEST_F(PlaneTest, FirstObstacleKillsOnceAndTheBodyDetaches) {
    // Both blocks overlap the plane in the same step, yet the list must hold a single 4.
    Block("Obstacle", {0, 0, 0});
    Block("Obstacle", {0.5f, 0, 0});
    Steps(1);
    EXPECT_EQ(deaths, std::vector<int>{4});
    EXPECT_TRUE(plane->died());
    EXPECT_FALSE(plane->gameObject().activeInHierarchy());
    EXPECT_EQ(plane->transform().parent(), nullptr);
    EXPECT_TRUE(plane->rigidBody->useGravity());
    EXPECT_NE(GameObject::Find("DieFx"), nullptr);
    plane->gameObject().SetActive(true); // even back in play, a dead plane never dies twice
    Steps(2);
    EXPECT_EQ(deaths.size(), 1u);
}

TEST_F(PlaneTest, FinishObjectRemovesThePlaneWithoutADeath) {
    Block("FinishObject", {0, 0, 0});
    Steps(1);
    EXPECT_TRUE(deaths.empty());
    EXPECT_FALSE(plane->died());
    EXPECT_FALSE(plane->gameObject().activeInHierarchy());
    EXPECT_NE(GameObject::Find("DieFx"), nullptr);
    engine->RunFor(2); // the burst's copy removes itself when it is over
    EXPECT_EQ(GameObject::Find("DieFx"), nullptr);
}

TEST_F(PlaneTest, BankingWaitsForTheFirstRotationReset) {
    Quaternion bank = Math::Euler(0, 0, 30);
    // No reset has run yet, so this call must leave the rotation as it is.
    plane->Rotate(bank);
    EXPECT_FALSE(plane->rotating());
    EXPECT_NEAR(Math::Angle(plane->transform().localRotation(), Math::Identity()), 0, 1e-3f);

    plane->transform().SetLocalEulerAngles({0, 0, 60});
    plane->ResetRotation(false);
    engine->RunFor(0.5);
    plane->ResetRotation(false); // restarts the one-second reset
    // 1.4 s have passed since the first reset but 0.9 s since the second, so banking is still off;
    // the next 0.2 s bring it to 1.1 s and switch it on.
    engine->RunFor(0.9);
    EXPECT_FALSE(plane->rotating());
    engine->RunFor(0.2);
    EXPECT_TRUE(plane->rotating());
    plane->Rotate(bank);
    EXPECT_NEAR(Math::Angle(plane->transform().localRotation(), bank), 0, 1e-3f);

    // With true the rotation is back within two frames instead of a second.
    plane->ResetRotation(true);
    Frame();
    Frame();
    EXPECT_NEAR(Math::Angle(plane->transform().localRotation(), Math::Identity()), 0, 1e-2f);
}

TEST_F(PlaneTest, MaterialGoesToTheRendererWhenThereIsOne) {
    auto material = std::make_shared<Material>();
    plane->SetMaterial(material); // no renderer on this template: nothing happens
    auto* renderer = plane->gameObject().AddComponent<MeshRenderer>();
    // Adding the component is not enough for this test; the plane works through this field, which
    // is wired by hand.
    plane->meshRenderer = renderer;
    plane->SetMaterial(material);
    EXPECT_EQ(renderer->sharedMaterial, material);
}

} // namespace
