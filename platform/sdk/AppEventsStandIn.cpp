/*
 * Records app-event calls in a journal and imitates an SDK that becomes ready some time after
 * Init. Init journals the call and leaves the rest to Complete, which sets the flag that the
 * logging methods test. They write their record either way and add a "dropped" field while the
 * flag is unset.
 */
#include "platform/sdk/AppEventsStandIn.h"

#include "platform/engine/Engine.h"

#include <nlohmann/json.hpp>

namespace Platform::Sdk {

void AppEventsStandIn::Init(std::function<void()> onInitComplete) {
    _journal.Append({{"call", "init"}});
    if (!Engine::HasCurrent()) {
        Complete(onInitComplete);
        return;
    }
    // The callback holds a bare this. The weak pointer expires when the object and its _alive are
    // destroyed, and the callback then does nothing.
    std::weak_ptr<bool> alive = _alive;
    CurrentScheduler().When([] { return true; },
                            [this, alive, onInitComplete = std::move(onInitComplete)] {
                                if (!alive.expired()) {
                                    Complete(onInitComplete);
                                }
                            });
}

void AppEventsStandIn::Complete(const std::function<void()>& onInitComplete) {
    // Set before the callback runs, so events logged from inside it are not marked as dropped.
    _initialized = true;
    _journal.Append({{"call", "initComplete"}});
    if (onInitComplete) {
        onInitComplete();
    }
}

void AppEventsStandIn::ActivateApp() {
    nlohmann::ordered_json record = {{"call", "activateApp"}};
    if (!_initialized) {
        record["dropped"] = "not initialised";
    }
    _journal.Append(record);
}

void AppEventsStandIn::LogAppEvent(const std::string& eventName, std::optional<float> valueToSum,
                                   const EventParameters& parameters) {
    nlohmann::ordered_json record = {{"call", "logAppEvent"}, {"event", eventName}};
    // A missing sum is written as null, so the key is present in each logAppEvent record.
    record["valueToSum"] = valueToSum ? nlohmann::ordered_json(*valueToSum) : nlohmann::ordered_json(nullptr);
    record["parameters"] = parameters.ToJson();
    if (!_initialized) {
        record["dropped"] = "not initialised";
    }
    _journal.Append(record);
}

void AppEventsStandIn::LogPurchase(float amount, const std::string& currency,
                                   const EventParameters& parameters) {
    nlohmann::ordered_json record = {{"call", "logPurchase"},
                                     {"amount", amount},
                                     {"currency", currency},
                                     {"parameters", parameters.ToJson()}};
    if (!_initialized) {
        record["dropped"] = "not initialised";
    }
    _journal.Append(record);
}

} // namespace Platform::Sdk
