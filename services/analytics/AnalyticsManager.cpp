/*
 * Keeps a list of analytics adapters and passes events on to them. An adapter is initialised as it
 * joins the list, and sending walks that list, asking each adapter its kind and comparing it with
 * the kinds the sender named. Null elements may be stored, but walking the list to send an event
 * or end the session throws when it reaches one.
 */
#include "services/analytics/AnalyticsManager.h"

#include "platform/engine/Exceptions.h"
#include "platform/engine/Log.h"

#include <algorithm>

namespace Core::Analytics {

using Platform::Log;

namespace {

// Turns a null element into an exception at the point of use; adapters earlier in the list have
// been served by then.
IAnalyticContainer& Checked(const AnalyticsManager::Container& container) {
    if (!container) {
        throw Platform::NullReferenceException();
    }
    return *container;
}

} // namespace

AnalyticsManager::AnalyticsManager(const std::vector<Container>& containers)
    : _analyticContainers(std::in_place) {
    for (const auto& container : containers) {
        if (container) {
            container->Initialize();
        }
        _analyticContainers->push_back(container);
    }
}

void AnalyticsManager::AddContainer(const Container& container) {
    if (!_analyticContainers) {
        _analyticContainers.emplace();
    }
    // Initialising comes before appending, so an adapter whose Initialize throws does not join the
    // list.
    if (container) {
        container->Initialize();
    }
    _analyticContainers->push_back(container);
}

void AnalyticsManager::RemoveContainer(const Container& container) {
    if (!_analyticContainers) {
        return;
    }
    // Compares pointers, not kinds: another adapter of the same kind stays.
    auto found = std::find(_analyticContainers->begin(), _analyticContainers->end(), container);
    if (found != _analyticContainers->end()) {
        _analyticContainers->erase(found);
    }
}

void AnalyticsManager::SendCustomEvent(const std::string& eventName, const EventParams* eventParams,
                                       const std::vector<AnalyticsType>& containers) {
    std::string line = "[AnalyticsManager] BrodCastEvent " + eventName + " in systems ";
    for (AnalyticsType type : containers) {
        line += std::string(ToString(type)) + " ; ";
    }
    Log::Info(line);

    if (!_analyticContainers) {
        Log::Warning("Cant send custom event! You must specify at least one system. ");
        return;
    }
    // Declared outside the loop's scope because `parameters` may refer to it until the last
    // adapter is served.
    const EventParams empty;
    const EventParams& parameters = eventParams != nullptr ? *eventParams : empty;
    for (const auto& container : *_analyticContainers) {
        AnalyticsType type = Checked(container).GetContainerType();
        // The sender's list is only searched, so naming Facebook twice still delivers once, while
        // two Facebook adapters would each get the event.
        if (std::find(containers.begin(), containers.end(), type) != containers.end()) {
            Log::Info("[AnalyticsManager] SendCustomEvent Send event into {}", ToString(type));
            container->SendCustomEvent(eventName, parameters);
        }
    }
}

void AnalyticsManager::EndSessionEvent() {
    if (!_analyticContainers) {
        return;
    }
    for (const auto& container : *_analyticContainers) {
        Checked(container).EndSessionEvent();
    }
}

const std::vector<AnalyticsManager::Container>& AnalyticsManager::containers() const {
    // A static list, so that the returned reference stays valid when there is no list to refer to.
    static const std::vector<Container> none;
    return _analyticContainers ? *_analyticContainers : none;
}

} // namespace Core::Analytics
