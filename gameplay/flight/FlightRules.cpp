/*
 * Computes how rings and losses change the logical plane count and the visible group, and hands
 * out formation slots. Sums run in 64 bits and go through Wrap, so an overflow gives a defined
 * 32-bit result. Both ring functions share the divisor check and the unknown-type error, so they
 * refuse the same input. The slot functions work only on the vector passed in; nothing here keeps
 * state.
 */
#include "gameplay/flight/FlightRules.h"

#include "platform/engine/Exceptions.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace Gameplay::Fly::FlightRules {
namespace {

// Two's complement wrap-around, as the stored 32-bit count behaves, without signed overflow.
int Wrap(int64_t value) {
    // 2000000000 doubled is 4000000000, which comes back as -294967296.
    return int(int32_t(uint32_t(uint64_t(value))));
}

[[noreturn]] void UnknownType(BonusType type) {
    throw Platform::ArgumentOutOfRangeException("Unknown ring type " + std::to_string(int(type)) + ".");
}

void CheckDivisor(int bonus) {
    if (bonus == 0) {
        // Not valid level data: refuse it rather than crash the game.
        throw Platform::ArgumentOutOfRangeException("A dividing ring needs a value other than 0.");
    }
}

} // namespace

int CountAfterRing(int count, BonusType type, int bonus) {
    switch (type) {
    case BonusType::Add:
        return Wrap(int64_t(count) + bonus);
    case BonusType::Subtract:
        return Wrap(int64_t(count) - bonus);
    case BonusType::Multiply:
        return Wrap(int64_t(count) * bonus);
    case BonusType::Divide:
        CheckDivisor(bonus);
        return Wrap(int64_t(count) / bonus); // truncates toward zero
    }
    // Reached only when no case matched; UnknownType does not return, so no return value is needed
    // here.
    UnknownType(type);
}

int CountAfterLosses(int count, int lost) {
    return int(std::max<int64_t>(0, int64_t(count) - lost));
}

GroupChange RingGroupChange(BonusType type, int bonus, int live) {
    switch (type) {
    case BonusType::Add:
        return {true, bonus};
    case BonusType::Subtract:
        return {false, bonus};
    case BonusType::Multiply:
        // The live planes already count once, so 3 planes times 4 add 9 and make 12.
        return {true, Wrap(int64_t(live) * (int64_t(bonus) - 1))};
    case BonusType::Divide:
        CheckDivisor(bonus);
        // The rounding goes to the removed side: 7 planes divided by 2 lose 4 and keep 3, matching
        // CountAfterRing.
        return {false, live - live / bonus};
    }
    UnknownType(type);
}

int TakeLowestFreeSlot(std::vector<bool>& available) {
    auto free = std::find(available.begin(), available.end(), true);
    if (free == available.end()) {
        return -1;
    }
    *free = false;
    return int(free - available.begin());
}

void FreeSlot(std::vector<bool>& available, int slot) {
    if (slot >= 0 && size_t(slot) < available.size()) {
        available[size_t(slot)] = true;
    }
}

} // namespace Gameplay::Fly::FlightRules
