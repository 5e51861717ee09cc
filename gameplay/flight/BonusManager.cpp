#include "gameplay/flight/BonusManager.h"

#include "gameplay/flight/Ring.h"

#include "platform/engine/Exceptions.h"

#include <algorithm>
#include <string>

namespace Gameplay::Fly {

void BonusManager::AddRing(Ring& ring) {
    _rings.emplace_back(&ring);
    _ringConnections.push_back(ring.TriggeredEvent.Connect(this, &BonusManager::ApplyBonus));
}

void BonusManager::ApplyBonus(BonusType type, int bonus) {
    if (_disabled) {
        return;
    }
    int count = _planesCount;
    switch (type) {
    case BonusType::Add:
        count += bonus;
        break;
    case BonusType::Subtract:
        count -= bonus;
        break;
    case BonusType::Multiply:
        count *= bonus;
        break;
    case BonusType::Divide:
        if (bonus == 0) {
            // Not valid level data: refuse it rather than crash the game.
            throw Platform::ArgumentOutOfRangeException("A dividing ring needs a value other than 0.");
        }
        count /= bonus;
        break;
    default:
        throw Platform::ArgumentOutOfRangeException("Unknown ring type " + std::to_string(int(type)) + ".");
    }
    _planesCount = count;
    CountUpdatedEvent.Invoke();
    PlanesUpdatedEvent.Invoke(type, bonus);
}

void BonusManager::RemovedPlanes(int count) {
    if (_disabled) {
        return;
    }
    _planesCount = std::max(0, _planesCount - count);
    CountUpdatedEvent.Invoke();
}

} // namespace Gameplay::Fly
