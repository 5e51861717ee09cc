/*
 * Journals attribution calls and tracks their order with two flags. StartSdk takes effect only
 * after InitSdk, and SendEvent marks its record as dropped until StartSdk has taken effect; a call
 * made too early is still journalled.
 */
#include "platform/sdk/AttributionStandIn.h"

#include "platform/sdk/AccountSettings.h"

#include <nlohmann/json.hpp>

namespace Platform::Sdk {

void AttributionStandIn::InitSdk(const std::string& devKey, const std::string& appId) {
    _initialized = true;
    _journal.Append({{"call", "initSdk"}, {"devKey", AccountSettings::Redact(devKey)}, {"appId", appId}});
}

void AttributionStandIn::StartSdk() {
    nlohmann::ordered_json record = {{"call", "startSdk"}};
    if (_initialized) {
        _started = true;
    } else {
        record["dropped"] = "not initialised";
    }
    _journal.Append(record);
}

void AttributionStandIn::SendEvent(const std::string& eventName, const TextParameters& eventValues) {
    // Created as an object so that an event without values is written with {} and not null.
    auto values = nlohmann::ordered_json::object();
    for (const auto& [key, value] : eventValues) {
        values[key] = value;
    }
    nlohmann::ordered_json record = {{"call", "sendEvent"}, {"event", eventName}, {"values", values}};
    if (!_started) {
        record["dropped"] = "not started";
    }
    _journal.Append(record);
}

} // namespace Platform::Sdk
