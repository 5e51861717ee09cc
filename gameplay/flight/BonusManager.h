#pragma once

#include "core/registry/IManager.h"
#include "gameplay/flight/BonusType.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"

#include <vector>

namespace Gameplay::Fly {

class Ring;

// The level's ring counter: keeps the logical plane count, applies each ring's operation to it and
// passes the operation on to the plane group. One per load of the flight scene.
class BonusManager : public Core::ManagersSystem::IManager {
public:
    using BonusType = Gameplay::Fly::BonusType;

    Platform::Event<> CountUpdatedEvent;
    Platform::Event<BonusType, int> PlanesUpdatedEvent;

    // Not clamped by rings (a subtraction can take it below zero); deaths clamp it at zero.
    int PlanesCount() const { return _planesCount; }

    void AddRing(Ring& ring);
    void ApplyBonus(BonusType type, int bonus);
    void RemovedPlanes(int count);
    void Disable() { _disabled = true; }
    bool disabled() const { return _disabled; }

private:
    std::vector<Platform::Ref<Ring>> _rings;
    // The rings' scene may outlive this counter (a reference resolved earlier keeps it) or go first.
    std::vector<Platform::EventConnection> _ringConnections;
    bool _disabled = false;
    int _planesCount = 1;
};

} // namespace Gameplay::Fly
