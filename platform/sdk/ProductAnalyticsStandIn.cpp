/*
 * Writes session tracking, initialisation and events as journal records; a flag that Init sets,
 * and nothing here clears, decides how events are marked.
 */
#include "platform/sdk/ProductAnalyticsStandIn.h"

#include "platform/sdk/AccountSettings.h"

#include <nlohmann/json.hpp>

namespace Platform::Sdk {

void ProductAnalyticsStandIn::SetTrackSessionEvents(bool track) {
    _journal.Append({{"call", "setTrackSessionEvents"}, {"track", track}});
}

void ProductAnalyticsStandIn::Init(const std::string& apiKey) {
    _initialized = true;
    _journal.Append({{"call", "init"}, {"apiKey", AccountSettings::Redact(apiKey)}});
}

void ProductAnalyticsStandIn::LogEvent(const std::string& eventName, const EventParameters& properties) {
    nlohmann::ordered_json record = {
        {"call", "logEvent"}, {"event", eventName}, {"properties", properties.ToJson()}};
    // An early event keeps its name and properties in the record, and is not logged again after
    // Init.
    if (!_initialized) {
        record["dropped"] = "not initialised";
    }
    _journal.Append(record);
}

} // namespace Platform::Sdk
