#pragma once

#include "core/registry/IManager.h"
#include "services/analytics/IAnalyticContainer.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Core::Analytics {

// Fans each event out to the adapters whose kind the sender names, in the order the adapters were
// added (not the order of the sender's list). Created and registered by the ad manager once the ad
// SDK is ready; before that no analytics manager exists. Lines go to the log prefixed with
// "[AnalyticsManager]". Main thread only.
class AnalyticsManager : public ManagersSystem::IManager {
public:
    using Container = std::shared_ptr<IAnalyticContainer>;

    // Makes the list, then initialises and appends each container in order; a null element is
    // appended without initialising.
    explicit AnalyticsManager(const std::vector<Container>& containers = {});

    // Initialises the container (unless null) and appends it.
    void AddContainer(const Container& container);
    // Removes the first occurrence.
    void RemoveContainer(const Container& container);

    // Delivers the event to every adapter whose kind is in `containers`, once per adapter. Null
    // parameters are sent as an empty dictionary; the same dictionary goes to every adapter.
    void SendCustomEvent(const std::string& eventName, const EventParams* eventParams,
                         const std::vector<AnalyticsType>& containers);
    void SendCustomEvent(const std::string& eventName, const EventParams& eventParams,
                         const std::vector<AnalyticsType>& containers) {
        SendCustomEvent(eventName, &eventParams, containers);
    }
    void EndSessionEvent();

    const std::vector<Container>& containers() const;

private:
    std::optional<std::vector<Container>> _analyticContainers;
};

} // namespace Core::Analytics
