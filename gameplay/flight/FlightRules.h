#pragma once

#include "gameplay/flight/BonusType.h"

#include <vector>

// The arithmetic of a flight, kept apart from the components so that the game and anything that plans a
// flight ahead (the simulated player) count in the same way.
namespace Gameplay::Fly::FlightRules {

// The logical plane count after a ring of `type` and value `bonus`. The count is a 32-bit integer that
// wraps on overflow; a Divide by 0 and an unknown type are argument-out-of-range errors.
int CountAfterRing(int count, BonusType type, int bonus);
// The logical count after `lost` planes died: it never drops below 0 this way.
int CountAfterLosses(int count, int lost);

// What a ring does to a group of `live` planes: Add adds `bonus` planes, Subtract removes `bonus`, Multiply
// adds live × (bonus − 1), Divide removes live − live / bonus. A count of 0 or less adds or removes none
// (an adding ring still sounds).
struct GroupChange {
    bool adds = true;
    int count = 0;
};
GroupChange RingGroupChange(BonusType type, int bonus, int live);

// The formation slots: true is free. A new plane takes the lowest free slot, which this marks taken;
// -1 when every slot is taken.
int TakeLowestFreeSlot(std::vector<bool>& available);
// Frees a slot a plane leaves (a removal or a death); out-of-range slots are ignored.
void FreeSlot(std::vector<bool>& available, int slot);

} // namespace Gameplay::Fly::FlightRules
