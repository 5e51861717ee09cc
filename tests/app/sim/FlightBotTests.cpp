#include "tests/app/sim/FlightFixture.h"

using namespace Platform;
using namespace Gameplay::Fly;

namespace {

// The group starts with one plane in the middle. A row of two rings lies ahead: multiply by 3 on one
// side, subtract 5 on the other; then a bomb hangs where the multiply ring leaves the group.
class RingsThenBomb : public Testing::FlightFixture {
protected:
    explicit RingsThenBomb(double strength) : FlightFixture(strength) {}
    void SetUp() override {
        FlightFixture::SetUp();
        multiply = PlaceRing(120, 6, BonusType::Multiply, 3);
        subtract = PlaceRing(120, -6, BonusType::Subtract, 5);
        bomb = PlaceBomb(220, 6);
    }
    Ring* multiply = nullptr;
    Ring* subtract = nullptr;
    Bomb* bomb = nullptr;
};

class StrongBot : public RingsThenBomb {
protected:
    StrongBot() : RingsThenBomb(1) {}
};

class WeakBot : public RingsThenBomb {
protected:
    WeakBot() : RingsThenBomb(0) {}
};

TEST_F(StrongBot, PicksTheMultiplyOverTheSubtractAndDodgesTheBomb) {
    Fly(3.2); // past the rings
    EXPECT_FALSE(multiply->gameObject().activeSelf());
    EXPECT_TRUE(subtract->gameObject().activeSelf());
    EXPECT_EQ(group->PlanesCount(), 3);

    engine->RunFor(2.5); // past the bomb
    EXPECT_GT(movement->transform().position().x, 240);
    EXPECT_EQ(group->PlanesCount(), 3);
    EXPECT_EQ(group->bonusManager().PlanesCount(), 3);
    EXPECT_TRUE(bomb->body->isKinematic()); // never touched
    EXPECT_TRUE(bot->steering());
}

TEST_F(WeakBot, StrengthZeroFliesIntoTheSubtractAndLoses) {
    Fly(3.2);
    EXPECT_TRUE(multiply->gameObject().activeSelf());
    EXPECT_FALSE(subtract->gameObject().activeSelf());
    EXPECT_EQ(group->PlanesCount(), 0);
    EXPECT_TRUE(movement->stopped()); // the ring counter at 1 - 5 stops the carrier
}

TEST_F(StrongBot, LiftsTheFingerWhenTheFlightStopsSteering) {
    Fly(0.5);
    EXPECT_TRUE(finger.down());
    movement->Finish();
    Frame();
    EXPECT_FALSE(finger.down());
    EXPECT_FALSE(bot->steering());
    Frame();
    EXPECT_FALSE(EventSystem::Get().pointerPressed());
}

} // namespace
