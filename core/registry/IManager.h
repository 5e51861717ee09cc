#pragma once

namespace Core::ManagersSystem {

// Marker of every long-lived service found through the registry.
class IManager {
public:
    virtual ~IManager() = default;
};

} // namespace Core::ManagersSystem
