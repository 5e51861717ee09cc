/*
 * Checks the rotation convention and how placements pass through a hierarchy. The Euler tests call
 * the math functions directly and need no engine; the others create objects in the fixture's
 * scene. Most placement checks set a value in one space and read it in another, so they test the
 * conversion through the parent and not just the storage. Parents are given turns of 90 or 180
 * degrees, which lets the expected numbers be worked out by hand.
 */
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "support/EngineFixture.h"

#include "support/MathAssertions.h"

using namespace Platform;
using Testing::Near;

namespace {

// One case: the rotation made from euler, in degrees, must take direction to expected.
struct Turn {
    Vector3 euler;
    Vector3 direction;
    Vector3 expected;
};

// Left-handed, y up: positive yaw turns forward to the right, positive pitch points the nose down,
// positive roll turns right to up; z is applied first, then x, then y.
TEST(EulerConvention, RotatesDirectionsAsDesignersExpect) {
    // Sine and cosine of 45 degrees. For {45, 90, 0}, the pitch takes (0, 0, 1) to (0, -h, h) and
    // the yaw then swings z onto x, giving (h, -h, 0). Yaw first would give (1, 0, 0), which pitch
    // leaves alone, so the case tells the two orders apart.
    const float h = std::sqrt(0.5f);
    const Turn turns[] = {
        {{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},   {{90, 0, 0}, {0, 0, 1}, {0, -1, 0}},
        {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},   {{45, 90, 0}, {0, 0, 1}, {h, -h, 0}}, // pitch first, then yaw
        {{0, 90, 90}, {1, 0, 0}, {0, 1, 0}}, // roll before yaw: the right wing points up
        {{90, 90, 0}, {1, 0, 0}, {0, 0, -1}},
    };
    for (const Turn& turn : turns) {
        EXPECT_TRUE(Near(Math::Euler(turn.euler) * turn.direction, turn.expected))
            << turn.euler.x << ", " << turn.euler.y << ", " << turn.euler.z;
    }
}

TEST(EulerConvention, ToEulerInvertsEuler) {
    // Each pitch is within 90 degrees of level and each angle within 0 to 360, the form ToEuler
    // returns: a pitch of -10 comes back as 350. Other names for the same rotation would not
    // compare equal.
    const Vector3 angles[] = {{45, 90, 0},    {45, 120, 30}, {10, 20, 30},
                              {350, 10, 200}, {0, 0, 0},     {80, 270, 15}};
    for (const Vector3& angle : angles) {
        EXPECT_TRUE(Near(Math::ToEuler(Math::Euler(angle)), angle, 1e-2f));
    }
    // Past the pole the same rotation has a canonical name with pitch within ±90.
    EXPECT_TRUE(Near(Math::Euler(Math::ToEuler(Math::Euler({120, 0, 0}))) * Vector3(0, 0, 1),
                     Math::Euler({120, 0, 0}) * Vector3(0, 0, 1)));
}

class TransformTest : public Testing::EngineTest {};

TEST_F(TransformTest, ChildWorldPlacementFollowsParent) {
    auto* parent = GameObject::Create("Parent");
    parent->transform().SetLocalPosition({10, 0, 0});
    parent->transform().SetLocalEulerAngles({0, 90, 0});
    parent->transform().SetLocalScale({2, 2, 2});
    auto* child = GameObject::Create("Child", parent->transform());
    child->transform().SetLocalPosition({0, 0, 1});

    // Scale, then turn, then shift: (0, 0, 1) doubles to (0, 0, 2), yaw 90 makes it (2, 0, 0), and
    // the parent's position adds 10.
    EXPECT_TRUE(Near(child->transform().position(), {12, 0, 0}));
    EXPECT_TRUE(Near(child->transform().forward(), {1, 0, 0}));
    EXPECT_TRUE(Near(child->transform().lossyScale(), {2, 2, 2}));

    // Moving the parent moves the cached world placement of the child.
    parent->transform().SetPosition({0, 5, 0});
    EXPECT_TRUE(Near(child->transform().position(), {2, 5, 0}));
    child->transform().SetPosition({0, 5, 4}); // 4 ahead in world z: to the parent's left, at half scale
    // The offset from the parent is (0, 0, 4); undoing the yaw gives (-4, 0, 0) and undoing the
    // scale (-2, 0, 0).
    EXPECT_TRUE(Near(child->transform().localPosition(), {-2, 0, 0}));

    // The way back into the child's space follows every change above it, read in between or not.
    EXPECT_TRUE(Near(child->transform().InverseTransformPoint({0, 5, 4}), {0, 0, 0}));
    parent->transform().SetPosition({0, 6, 0});
    // The child moved up with its parent, so this point is its own origin again.
    EXPECT_TRUE(Near(child->transform().InverseTransformPoint({0, 6, 4}), {0, 0, 0}));
    // Two changes without a read between them, one above the child and one on it; the inverse must
    // reflect both. The point's offset (0, 0, 4) turns to (-4, 0, 0) and divides by 4 to give -1.
    parent->transform().SetLocalScale({4, 4, 4});
    child->transform().SetLocalPosition({0, 0, 0});
    EXPECT_TRUE(Near(child->transform().InverseTransformPoint({0, 6, 4}), {-1, 0, 0}));
    // The 1 in the fourth place makes this a point, so the translation applies. Its offset of 8
    // gives -8 / 4 = -2.
    EXPECT_TRUE(Near(Vector3(child->transform().worldToLocalMatrix() * Vector4(0, 6, 8, 1)), {-2, 0, 0}));
}

TEST_F(TransformTest, SetParentKeepsWorldOrLocalPlacementAsAsked) {
    auto* parent = GameObject::Create("Parent");
    parent->transform().SetPosition({5, 0, 0});
    parent->transform().SetEulerAngles({0, 180, 0});
    auto* a = GameObject::Create("A");
    a->transform().SetPosition({1, 2, 3});
    auto* b = GameObject::Create("B");
    b->transform().SetPosition({1, 2, 3});

    // With true, the world place is kept and the local one worked out: (1, 2, 3) less (5, 0, 0) is
    // (-4, 2, 3), and the half turn makes it (4, 2, -3).
    a->transform().SetParent(&parent->transform(), true);
    // With false, the local numbers are kept and the object jumps: (1, 2, 3) turns to (-1, 2, -3),
    // and adding 5 gives (4, 2, -3).
    b->transform().SetParent(&parent->transform(), false);

    EXPECT_TRUE(Near(a->transform().position(), {1, 2, 3}));
    EXPECT_TRUE(Near(a->transform().localPosition(), {4, 2, -3}));
    EXPECT_TRUE(Near(b->transform().localPosition(), {1, 2, 3}));
    EXPECT_TRUE(Near(b->transform().position(), {4, 2, -3}));

    a->transform().SetParent(nullptr, true);
    EXPECT_TRUE(Near(a->transform().position(), {1, 2, 3}));
    EXPECT_EQ(a->parent(), nullptr);
    // Parent and A; B still hangs below Parent.
    EXPECT_EQ(engine->scenes().active().roots().size(), 2u);
}

TEST_F(TransformTest, SetParentRefusesCycles) {
    auto* a = GameObject::Create("A");
    auto* b = GameObject::Create("B", a->transform());
    // Neither a descendant nor the object itself may become its parent, since walking up the tree
    // would then have no end.
    EXPECT_THROW(a->transform().SetParent(&b->transform()), InvalidOperationException);
    EXPECT_THROW(a->transform().SetParent(&a->transform()), InvalidOperationException);
}

TEST_F(TransformTest, TranslateAndRotateInOwnOrWorldAxes) {
    auto* object = GameObject::Create("Plane");
    object->transform().SetEulerAngles({0, 90, 0});
    // Without a Space the move is along the object's own axes; after yaw 90 its forward is world
    // +x.
    object->transform().Translate({0, 0, 2});
    EXPECT_TRUE(Near(object->transform().position(), {2, 0, 0}));
    object->transform().Translate({0, 0, 2}, Space::World);
    EXPECT_TRUE(Near(object->transform().position(), {2, 0, 2}));

    object->transform().Rotate({90, 0, 0}); // own pitch: nose goes down along its own forward (+x)
    EXPECT_TRUE(Near(object->transform().forward(), {0, -1, 0}));
}

TEST_F(TransformTest, FindsChildrenByNameAndPath) {
    auto* canvas = GameObject::Create("Canvas");
    auto* window = GameObject::Create("PrivacyPolicyWindow", canvas->transform());
    auto* button = GameObject::Create("acceptButton", window->transform());
    GameObject::Create("Other")->SetActive(false);

    // Searches below this transform, one name per path segment, so Canvas itself is not part of
    // the path.
    EXPECT_EQ(canvas->transform().Find("PrivacyPolicyWindow/acceptButton"), &button->transform());
    EXPECT_EQ(canvas->transform().Find("PrivacyPolicyWindow/missing"), nullptr);
    EXPECT_EQ(GameObject::Find("Canvas/PrivacyPolicyWindow/acceptButton"), button);
    // Without a leading slash a path may start at any depth; with one, its first name must be a
    // root.
    EXPECT_EQ(GameObject::Find("PrivacyPolicyWindow/acceptButton"), button);
    EXPECT_EQ(GameObject::Find("acceptButton"), button);
    EXPECT_EQ(GameObject::Find("/PrivacyPolicyWindow/acceptButton"), nullptr); // anchored at a root
    EXPECT_EQ(GameObject::Find("Other"), nullptr); // inactive objects are not found

    window->SetActive(false);
    // The button is active itself, but its parent is not, and that hides it from the global
    // search. The search from a transform, below, ignores activity.
    EXPECT_EQ(GameObject::Find("acceptButton"), nullptr);
    EXPECT_EQ(canvas->transform().Find("PrivacyPolicyWindow/acceptButton"), &button->transform());
}

TEST_F(TransformTest, SiblingOrder) {
    auto* parent = GameObject::Create("Parent");
    auto* a = GameObject::Create("A", parent->transform());
    auto* b = GameObject::Create("B", parent->transform());
    auto* c = GameObject::Create("C", parent->transform());
    c->transform().SetAsFirstSibling();
    EXPECT_EQ(parent->transform().GetChild(0), &c->transform());
    // The order is now C, A, B.
    EXPECT_EQ(a->transform().GetSiblingIndex(), 1);
    a->transform().SetAsLastSibling();
    // Now C, B, A. Three children make 0 to 2 the valid indices, so 3 throws.
    EXPECT_EQ(parent->transform().GetChild(1), &b->transform());
    EXPECT_THROW(parent->transform().GetChild(3), ArgumentOutOfRangeException);
}

} // namespace
