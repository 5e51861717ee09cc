/*
 * Moves transforms along paths of points and checks where they are after fixed time steps. The
 * fixture's engine advances the tweens, so a path moves its target during Step(). Progress is
 * measured along the whole length of the path, and easing and loops act on that progress, which is
 * why the expected positions can be worked out from distance and time.
 */
#include "TweenTesting.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/tween/PathTween.h"

#include "support/MathAssertions.h"

using namespace Platform;
using Testing::Near;
using Testing::TweenTest;

namespace {

TEST_F(TweenTest, APathRunsThroughItsPointsAtAnEvenSpeed) {
    // Segments of 30 and 10 units over four seconds: ten units a second.
    auto& car = GameObject::Create("Car")->transform();
    // Off the path on purpose: the path starts from its own first point, not from where the target
    // stands.
    car.SetPosition({-5, -5, -5});
    auto tween = Tweens::Path(car, {{0, 0, 0}, {30, 0, 0}, {30, 0, 10}}, 4);
    const Vector3 expected[] = {{10, 0, 0}, {20, 0, 0}, {30, 0, 0}, {30, 0, 10}};
    for (const Vector3& position : expected) {
        engine->Step(1);
        EXPECT_TRUE(Near(car.position(), position));
    }
    EXPECT_FALSE(tween->IsActive());
}

TEST_F(TweenTest, ALoopingPathJumpsBackToItsFirstPoint) {
    // A car on two points drives from the first to the second, then starts again from the first.
    auto& car = GameObject::Create("Car")->transform();
    // 20 units in two seconds is 5 per half-second step. The fourth step must show the end, 20,
    // and the fifth 5 of the next loop.
    auto tween = Tweens::Path(car, {{0, 0, 0}, {0, 0, 20}}, 2, PathType::Linear, 10)->SetLoops(-1);
    const float expected[] = {5, 10, 15, 20, 5, 10, 15, 20, 5};
    for (float z : expected) {
        engine->Step(0.5);
        EXPECT_TRUE(Near(car.position(), {0, 0, z}));
    }
    EXPECT_TRUE(tween->IsActive());
}

TEST_F(TweenTest, APathFollowsItsOwnEaseAndLeavesTheRotationAlone) {
    auto& car = GameObject::Create("Car")->transform();
    car.SetLocalEulerAngles({0, 45, 0});
    const Quaternion rotation = car.rotation();
    Tweens::Path(car, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, 1)->SetEase(Ease::InQuad);
    engine->Step(0.5);
    // The ease covers the whole path, not each segment: half the time gives 0.5^2 = 0.25 of 20
    // units, so 5.
    EXPECT_TRUE(Near(car.position(), {5, 0, 0}));
    EXPECT_EQ(car.rotation(), rotation);
}

TEST_F(TweenTest, ALocalPathMovesInItsParentsSpace) {
    auto* parent = GameObject::Create("Parent");
    parent->transform().SetPosition({100, 0, 0});
    auto& child = GameObject::Create("Child", parent->transform())->transform();
    Tweens::LocalPath(child, {{0, 0, 0}, {0, 4, 0}}, 1);
    engine->Step(0.5);
    EXPECT_TRUE(Near(child.localPosition(), {0, 2, 0}));
    EXPECT_TRUE(Near(child.position(), {100, 2, 0}));
}

TEST_F(TweenTest, ACurvedPathPassesThroughEveryPoint) {
    // A symmetric arch: halfway along its length the curve is at the middle point.
    auto& ball = GameObject::Create("Ball")->transform();
    auto tween = Tweens::Path(ball, {{0, 0, 0}, {10, 10, 0}, {20, 0, 0}}, 1, PathType::CatmullRom, 20);
    // The cast relies on Tweens::Path creating a PathTween; static_cast does not check it.
    auto* path = static_cast<PathTween*>(tween.Get());
    EXPECT_GT(path->length(), 2 * std::sqrt(200.0)); // longer than the straight segments
    engine->Step(0.5);
    EXPECT_TRUE(Near(ball.position(), {10, 10, 0}, 1e-3f));
    engine->Step(0.5);
    EXPECT_TRUE(Near(ball.position(), {20, 0, 0}));
}

TEST_F(TweenTest, DegeneratePathsAreHarmless) {
    auto& still = GameObject::Create("Still")->transform();
    still.SetPosition({1, 2, 3});
    auto none = Tweens::Path(still, {}, 1);
    engine->Step(0.5);
    EXPECT_EQ(still.position(), Vector3(1, 2, 3));
    // The empty path has half its time left and shares this target, so it must go on writing
    // nothing while the single point is applied at once.
    auto single = Tweens::Path(still, {{7, 7, 7}}, 1);
    engine->Step(0.25);
    EXPECT_EQ(still.position(), Vector3(7, 7, 7));
    EXPECT_THROW(Tweens::Path(still, {{0, 0, 0}, {1, 0, 0}}, 1, PathType::CatmullRom, 0),
                 ArgumentOutOfRangeException);
}

} // namespace
