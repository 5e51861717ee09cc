/*
 * Runs the physics through whole engine frames and checks movement, contact messages, raycasts and
 * the world's counts. Solid makes an object with a collider, an optional body and a ContactLog,
 * Steps advances time, and Log shows what the object was told. Objects are moved through their
 * transforms, and contacts are looked at only after another step, because the step is what finds
 * and reports them. Raycasts are the exception: one test expects them to see a move at once.
 */
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "support/EngineFixture.h"

using namespace Platform;

namespace {

// Records messages in the order they arrive, each with the name of the other side. The end of a
// trigger contact is not recorded, so such logs hold entries only.
class ContactLog : public Component {
public:
    std::vector<std::string> seen;
    void OnCollisionEnter(const Collision& collision) override {
        seen.push_back("enter " + collision.gameObject().name());
    }
    void OnCollisionExit(const Collision& collision) override {
        seen.push_back("exit " + collision.gameObject().name());
    }
    void OnTriggerEnter(Collider& other) override { seen.push_back("trigger " + other.gameObject().name()); }
};

using Seen = std::vector<std::string>;

class PhysicsTest : public Testing::EngineTest {
protected:
    // Without a body the object is a static collider, and kinematic then has no effect.
    template <class Shape = BoxCollider>
    GameObject* Solid(const std::string& name, Vector3 at, bool body, bool kinematic = false) {
        auto* object = GameObject::Create(name);
        object->transform().SetPosition(at);
        object->AddComponent<Shape>();
        if (body) {
            auto* rigidbody = object->AddComponent<Rigidbody>();
            rigidbody->SetIsKinematic(kinematic);
        }
        object->AddComponent<ContactLog>();
        return object;
    }
    // Returns the live list, so later steps show up in it. The object must have a ContactLog, as
    // those made by Solid do.
    static Seen& Log(GameObject* object) { return object->GetComponent<ContactLog>()->seen; }
    void Steps(int count) {
        for (int i = 0; i < count; ++i) {
            // Each frame lasts exactly one fixed step of 0.02 seconds, so the count of frames is
            // also the count of physics steps.
            Frame(Engine::FixedDeltaTime);
        }
    }
};

TEST_F(PhysicsTest, DynamicBodyFallsUnderGravityAndKinematicOneStays) {
    auto* falling = Solid("Falling", {0, 10, 0}, true);
    auto* held = Solid("Held", {5, 10, 0}, true, true);
    Steps(50); // one second
    float y = falling->transform().position().y;
    // Free fall covers about 4.9 units in one second, 9.81 / 2; the bounds leave room for the
    // error of moving in steps.
    EXPECT_LT(y, 10 - 4.5f);
    EXPECT_GT(y, 10 - 5.2f);
    EXPECT_FLOAT_EQ(held->transform().position().y, 10);

    falling->GetComponent<Rigidbody>()->SetUseGravity(false);
    // Switching gravity off doesn't stop a body that already falls, so its speed has to be cleared
    // as well.
    falling->GetComponent<Rigidbody>()->SetVelocity({0, 0, 0});
    float before = falling->transform().position().y;
    Steps(10);
    EXPECT_NEAR(falling->transform().position().y, before, 1e-4f);
}

TEST_F(PhysicsTest, ForceModes) {
    struct Case {
        ForceMode mode;
        float mass;
        // Mass divides Force and Impulse, and the step of 0.02 seconds scales Force and
        // Acceleration. For mass 2 this gives 1, 2, 50 and 100.
        float afterOneStep;
    };
    // A push of 100 along y, gravity off: continuous modes act for one step only.
    const Case cases[] = {
        {ForceMode::Force, 2, 100.0f / 2 * 0.02f},
        {ForceMode::Acceleration, 2, 100.0f * 0.02f},
        {ForceMode::Impulse, 2, 100.0f / 2},
        {ForceMode::VelocityChange, 2, 100.0f},
    };
    for (const Case& c : cases) {
        auto* object = GameObject::Create("Body");
        auto* body = object->AddComponent<Rigidbody>();
        object->AddComponent<SphereCollider>();
        body->SetMass(c.mass);
        body->SetUseGravity(false);
        body->AddForce({0, 100, 0}, c.mode);
        Steps(1);
        EXPECT_NEAR(body->velocity().y, c.afterOneStep, 1e-3f) << int(c.mode);
        // With gravity off the speed must stay as it is; a force applied again in later steps
        // would raise it.
        Steps(3);
        EXPECT_NEAR(body->velocity().y, c.afterOneStep, 1e-3f) << int(c.mode) << " kept pushing";
        // The next case makes its body in the same place, so this one has to be gone by then. The
        // frame of zero length lets that happen without advancing time.
        Object::Destroy(object);
        Frame(0);
    }
}

TEST_F(PhysicsTest, ContactsReachBothSidesIncludingKinematicPairs) {
    auto* plane = Solid("Plane", {0, 0, 0}, true, true);
    auto* bomb = Solid("Bomb", {0, 0, 3}, true, true);
    auto* wall = Solid("Wall", {10, 0, 0}, false);
    auto* rock = Solid("Rock", {10, 0, 0.5f}, false); // static against static: never reported
    Steps(2);
    EXPECT_TRUE(Log(plane).empty());

    // Leaves the centres 0.5 apart, so the boxes overlap. Neither body is dynamic, yet both sides
    // must hear of it.
    plane->transform().SetPosition({0, 0, 2.5f}); // kinematic move into the bomb
    Steps(1);
    EXPECT_EQ(Log(plane), (Seen{"enter Bomb"}));
    EXPECT_EQ(Log(bomb), (Seen{"enter Plane"}));
    Steps(3);
    EXPECT_EQ(Log(plane).size(), 1u); // enter once, while the contact lasts

    plane->transform().SetPosition({0, 0, -5});
    Steps(1);
    EXPECT_EQ(Log(plane), (Seen{"enter Bomb", "exit Bomb"}));
    EXPECT_EQ(Log(bomb), (Seen{"enter Plane", "exit Plane"}));
    // Wall and Rock overlapped through all these steps, but without a body on either side nothing
    // is reported.
    EXPECT_TRUE(Log(wall).empty());
    EXPECT_TRUE(Log(rock).empty());
}

TEST_F(PhysicsTest, TriggersReportEnterAndLetBodiesThrough) {
    auto* ring = Solid("Ring", {0, 5, 0}, false);
    ring->GetComponent<BoxCollider>()->SetIsTrigger(true);
    ring->GetComponent<BoxCollider>()->SetSize({4, 0.5f, 4});
    auto* plane = Solid<SphereCollider>("Plane", {0, 8, 0}, true);
    // A second and a half of free fall is about 11 units, enough to pass the ring at 5 and end far
    // below it.
    Steps(75);
    EXPECT_EQ(Log(ring), (Seen{"trigger Plane"}));
    EXPECT_EQ(Log(plane), (Seen{"trigger Ring"}));
    EXPECT_LT(plane->transform().position().y, 4); // fell through
}

// Planes grow into view from scale zero while their group carries them: the shape must keep its size.
TEST_F(PhysicsTest, ABodyGrownFromZeroScaleCollidesAtItsFullSize) {
    auto* line = Solid("Line", {10, 0, 0}, false);
    line->GetComponent<BoxCollider>()->SetIsTrigger(true);
    line->GetComponent<BoxCollider>()->SetSize({1, 10, 10});
    auto* carrier = GameObject::Create("Carrier");
    auto* plane = Solid("Plane", {0, 0, 0}, true, true);
    plane->transform().SetParent(&carrier->transform(), false);
    plane->transform().SetLocalScale({0, 0, 0});
    // Lets the world take in the body while its scale is still zero, which is the state the shape
    // has to recover from.
    Steps(2);
    plane->transform().SetLocalScale({0.5f, 0.5f, 0.5f});
    // Carries the plane from x = 0 to 20, through the line at 10. Only the parent moves, so the
    // world must follow the plane's resulting position.
    for (int i = 0; i < 20; ++i) {
        carrier->transform().Translate({1, 0, 0});
        Steps(1);
    }
    EXPECT_EQ(Log(line), (Seen{"trigger Plane"}));
}

TEST_F(PhysicsTest, ChildCollidersMoveWithTheirBodyAndDisabledOnesVanish) {
    auto* carrier = GameObject::Create("Carrier");
    // The body sits on the carrier and the collider on its child, so the two sides of a contact
    // see different objects.
    carrier->AddComponent<Rigidbody>()->SetIsKinematic(true);
    carrier->AddComponent<ContactLog>();
    auto* wing = GameObject::Create("Wing", carrier->transform());
    wing->transform().SetLocalPosition({3, 0, 0});
    auto* wingCollider = wing->AddComponent<BoxCollider>();
    auto* post = Solid("Post", {3, 0, 6}, false);

    // Brings the wing to (3, 0, 6), exactly where the post stands.
    carrier->transform().SetPosition({0, 0, 6});
    Steps(1);
    EXPECT_EQ(Log(carrier), (Seen{"enter Post"})); // the body's object hears about its part
    // The static side is told the object of the collider it touched, not the one that holds the
    // body.
    EXPECT_EQ(Log(post), (Seen{"enter Wing"}));

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({3, 10, 6}, {0, -1, 0}, hit));
    // With its collider on, the wing would be at (3, 0, 20), right under the second ray. Nothing
    // else is there, so the ray must miss.
    wingCollider->SetEnabled(false);
    carrier->transform().SetPosition({0, 0, 20});
    Steps(1);
    ASSERT_TRUE(Physics::Raycast({3, 10, 20}, {0, -1, 0}, hit) == false);
}

TEST_F(PhysicsTest, DownwardRaycastFindsTheNearestSolidSurface) {
    auto* ground = Solid("Ground", {0, 0, 0}, false);
    ground->GetComponent<BoxCollider>()->SetSize({20, 1, 20});
    auto* gate = Solid("Gate", {0, 3, 0}, false);
    gate->GetComponent<BoxCollider>()->SetIsTrigger(true);

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit, 20));
    EXPECT_EQ(&hit.collider->gameObject(), ground);
    // The ground is 1 high around y = 0, so its top is at 0.5, and the ray from 10 travels 9.5.
    // The gate lies in between but is a trigger, which a ray passes by default.
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1, 1e-4f);
    // The last argument makes the ray stop at triggers too, so now the gate is nearest.
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit, 20, true));
    EXPECT_EQ(&hit.collider->gameObject(), gate);
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 5.0f)); // too short
    // The ground reaches only 10 units from its centre, so nothing lies under x = 50 until it is
    // moved there.
    EXPECT_FALSE(Physics::Raycast({50, 10, 0}, {0, -1, 0}));

    // Moved this frame: the query sees the new place without waiting for a step.
    ground->transform().SetPosition({50, 0, 0});
    EXPECT_TRUE(Physics::Raycast({50, 10, 0}, {0, -1, 0}));
}

TEST_F(PhysicsTest, BodiesLiveAndDieWithTheirObjects) {
    auto* a = Solid<CapsuleCollider>("A", {0, 0, 0}, true);
    Solid("B", {5, 0, 0}, false);
    Steps(1);
    auto& world = PhysicsWorld::Get();
    // B has a collider but no Rigidbody, so it adds to the second count only.
    EXPECT_EQ(world.bodyCount(), 1u);
    EXPECT_EQ(world.colliderCount(), 2u);
    a->SetActive(false);
    Steps(1);
    // An inactive object takes its body out of the world and brings it back when it is active
    // again, without being made anew.
    EXPECT_EQ(world.bodyCount(), 0u);
    a->SetActive(true);
    Steps(1);
    EXPECT_EQ(world.bodyCount(), 1u);
    Object::Destroy(a);
    Steps(1);
    EXPECT_EQ(world.bodyCount(), 0u);
    EXPECT_EQ(world.colliderCount(), 1u);
}

TEST_F(PhysicsTest, SwitchingToDynamicOnContactLetsTheBodyFall) {
    // A hanging bomb: kinematic until a plane touches it, then physics takes over.
    struct Bomb : Component {
        void OnCollisionEnter(const Collision& collision) override {
            if (collision.gameObject().CompareTag("Plane")) {
                // Changes the body from within the contact message itself, so the world must
                // accept the switch at that moment.
                GetComponent<Rigidbody>()->SetIsKinematic(false);
            }
        }
    };
    auto* bomb = Solid("Bomb", {0, 5, 0}, true, true);
    bomb->AddComponent<Bomb>();
    auto* plane = Solid("Plane", {0, 5, -5}, true, true);
    plane->SetTag("Plane");
    Steps(10);
    EXPECT_FLOAT_EQ(bomb->transform().position().y, 5);
    // Puts the plane 0.8 from the bomb, near enough for the boxes to touch.
    plane->transform().SetPosition({0, 5, -0.8f});
    Steps(1);
    // Takes the plane away again, so that it can't hold up the falling bomb. Half a second of fall
    // is about 1.2 units, well past the 0.5 asked for.
    plane->transform().SetPosition({0, 5, -30});
    Steps(25);
    EXPECT_LT(bomb->transform().position().y, 4.5f);
}

} // namespace
