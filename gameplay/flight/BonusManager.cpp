/*
 * Keeps the running plane count: AddRing routes each ring's trigger to ApplyBonus, which stores
 * the new count before raising its events, so that handlers reading PlanesCount see the updated
 * value.
 */
#include "gameplay/flight/BonusManager.h"

#include "gameplay/flight/FlightRules.h"
#include "gameplay/flight/Ring.h"

namespace Gameplay::Fly {

void BonusManager::AddRing(Ring& ring) {
    _rings.emplace_back(&ring);
    _ringConnections.push_back(ring.TriggeredEvent.Connect(this, &BonusManager::ApplyBonus));
}

void BonusManager::ApplyBonus(BonusType type, int bonus) {
    if (_disabled) {
        return;
    }
    int count = FlightRules::CountAfterRing(_planesCount, type, bonus);
    _planesCount = count;
    CountUpdatedEvent.Invoke();
    PlanesUpdatedEvent.Invoke(type, bonus);
}

void BonusManager::RemovedPlanes(int count) {
    // After Disable, losses neither change the count nor raise an event.
    if (_disabled) {
        return;
    }
    _planesCount = FlightRules::CountAfterLosses(_planesCount, count);
    CountUpdatedEvent.Invoke();
}

} // namespace Gameplay::Fly
