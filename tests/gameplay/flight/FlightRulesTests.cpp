/*
 * Checks the pure rules behind rings and losses, and the slots that planes occupy. The logical
 * count and the number of live planes are separate inputs and may differ, so one ring is passed
 * through both calculations. Slots are a list of flags that the take and free functions edit in
 * place.
 */
#include "gameplay/flight/FlightRules.h"
#include "platform/engine/Exceptions.h"

#include <gtest/gtest.h>

#include <climits>

using namespace Gameplay::Fly;
using namespace Gameplay::Fly::FlightRules;

namespace {

TEST(FlightRules, RingsChangeTheLogicalCountAndTheGroup) {
    struct Case {
        BonusType type;
        // Multiplying by 2 with a count of 4 and 3 live planes gives a count of 8, but only 3 * (2
        // - 1) = 3 new planes.
        int bonus, count, live;
        int countAfter;
        bool adds;
        int planes;
    };
    const Case cases[] = {
        {BonusType::Add, 5, 3, 3, 8, true, 5},
        {BonusType::Subtract, 10, 3, 3, -7, false, 10}, // the count goes below zero; the group empties
        {BonusType::Multiply, 2, 4, 3, 8, true, 3},     // the count is not limited by the slots
        {BonusType::Multiply, 1, 4, 4, 4, true, 0},     // nothing to add, the ring still sounds
        {BonusType::Divide, 2, 7, 7, 3, false, 4},      // 7 - 7 / 2 = 4 leave
        {BonusType::Divide, 2, -7, 0, -3, false, 0},    // truncates toward zero
        {BonusType::Divide, 1, 5, 5, 5, false, 0},
        {BonusType::Multiply, 3, INT_MAX, 1, INT_MAX - 2, true, 2}, // wraps as a 32-bit count does
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CountAfterRing(c.count, c.type, c.bonus), c.countAfter) << int(c.type) << " " << c.bonus;
        GroupChange change = RingGroupChange(c.type, c.bonus, c.live);
        EXPECT_EQ(change.adds, c.adds) << int(c.type);
        EXPECT_EQ(change.count, c.planes) << int(c.type) << " " << c.bonus;
    }
    // A zero divisor is refused by both functions, so neither the count nor the group can change
    // on such a ring.
    EXPECT_THROW(CountAfterRing(3, BonusType::Divide, 0), Platform::ArgumentOutOfRangeException);
    EXPECT_THROW(RingGroupChange(BonusType::Divide, 0, 3), Platform::ArgumentOutOfRangeException);
    EXPECT_THROW(CountAfterRing(3, BonusType(7), 1), Platform::ArgumentOutOfRangeException);
    // A loss never leaves the count negative, even when a ring had pushed it down to -7.
    EXPECT_EQ(CountAfterLosses(-7, 1), 0);
    EXPECT_EQ(CountAfterLosses(3, 1), 2);
}

TEST(FlightRules, NewPlanesTakeTheLowestFreeSlot) {
    // True means free. Taking a slot clears its flag, so the calls return 1, then 3, then -1 when
    // none is left.
    std::vector<bool> available{false, true, false, true};
    EXPECT_EQ(TakeLowestFreeSlot(available), 1);
    EXPECT_EQ(TakeLowestFreeSlot(available), 3);
    EXPECT_EQ(TakeLowestFreeSlot(available), -1);
    FreeSlot(available, 2);
    FreeSlot(available, 9); // not a slot: ignored
    EXPECT_EQ(available, (std::vector<bool>{false, false, true, false}));
}

} // namespace
