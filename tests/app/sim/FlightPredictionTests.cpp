#include "app/sim/FlightPerception.h"
#include "app/sim/FlightPolicy.h"
#include "tests/app/sim/FlightFixture.h"

using namespace Platform;
using namespace Gameplay::Fly;
using App::Sim::FlightPolicy;

namespace {

// Three rows of rings in the lanes at z = -6, 0 and 6, and a bomb in the lane at -6 between the first two
// rows. The bot's plan for heading into one lane is played forward from the start, then the real scene is
// flown with the bot holding that lane: both end with the same planes and the same logical count.
struct PredictionCase {
    float lane;
    int livePlanes, logicalCount; // the flight's own outcome, for the record
};

class PredictionAgainstTheScene : public Testing::FlightFixture,
                                  public testing::WithParamInterface<PredictionCase> {
protected:
    PredictionAgainstTheScene() : FlightFixture(1) {}
    void SetUp() override {
        FlightFixture::SetUp();
        PlaceRing(100, 6, BonusType::Add, 4);
        PlaceRing(100, -6, BonusType::Multiply, 3);
        PlaceBomb(180, -6);
        PlaceRing(180, 6, BonusType::Subtract, 2);
        PlaceRing(180, 0, BonusType::Add, 2);
        PlaceRing(260, 6, BonusType::Multiply, 2);
        PlaceRing(260, -6, BonusType::Divide, 2);
        Frame();
    }
};

TEST_P(PredictionAgainstTheScene, ThePlanEndsAsTheFlightDoes) {
    const PredictionCase& c = GetParam();
    movement->Play();
    group->StartGame();
    App::Sim::FlightView view = App::Sim::FlightPerception(1000).Look(); // every row in sight
    ASSERT_TRUE(view.flying);
    FlightPolicy::Outcome plan = FlightPolicy::Predict(view, 0, FlightPolicy::Plan::To(c.lane), 6.5f, 0);

    bot->HeadFor(c.lane);
    engine->RunFor(6.5);
    EXPECT_EQ(group->PlanesCount(), c.livePlanes);
    EXPECT_EQ(group->bonusManager().PlanesCount(), c.logicalCount);
    EXPECT_EQ(plan.livePlanes, group->PlanesCount());
    EXPECT_EQ(plan.logicalCount, group->bonusManager().PlanesCount());
}

INSTANTIATE_TEST_SUITE_P(
    Lanes, PredictionAgainstTheScene,
    testing::Values(PredictionCase{6, 6, 6},  // add 4, subtract 2, multiply by 2 (six slots)
                    PredictionCase{0, 3, 3},  // add 2
                    PredictionCase{-6, 0, 0}) // multiply by 3, then the bomb takes all three
);

} // namespace
