/*
 * Keeps loosely typed values under text keys and turns them into text or JSON. The entries sit in
 * one flat list, searched from the front by writes and lookups, so insertion order needs no
 * separate index. Both conversions choose their result by the type the variant holds.
 */
#include "platform/sdk/EventParameters.h"

#include "platform/engine/Exceptions.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace Platform::Sdk {

EventParameters::EventParameters(std::initializer_list<Entry> entries) {
    for (const auto& [key, value] : entries) {
        // Going through Set folds repeated keys: a = 1, b = 2, a = 3 ends as a = 3, b = 2.
        Set(key, value);
    }
}

void EventParameters::Set(std::string key, EventValue value) {
    for (auto& entry : _entries) {
        if (entry.first == key) {
            entry.second = std::move(value);
            return;
        }
    }
    _entries.emplace_back(std::move(key), std::move(value));
}

// The pointer aims into the list itself, so a later Set that appends may leave it dangling.
const EventValue* EventParameters::Find(std::string_view key) const {
    for (const auto& entry : _entries) {
        if (entry.first == key) {
            return &entry.second;
        }
    }
    return nullptr;
}

std::string EventParameters::ToText(const EventValue& value) {
    struct Visitor {
        std::string operator()(std::monostate) const { throw NullReferenceException(); }
        std::string operator()(bool flag) const { return flag ? "True" : "False"; }
        std::string operator()(int number) const { return std::to_string(number); }
        std::string operator()(int64_t number) const { return std::to_string(number); }
        // std::to_string would give 0.100000 for 0.1; this gives 0.1.
        std::string operator()(double number) const { return fmt::format("{}", number); }
        std::string operator()(const std::string& text) const { return text; }
    };
    return std::visit(Visitor{}, value);
}

nlohmann::ordered_json EventParameters::ToJson(const EventValue& value) {
    struct Visitor {
        // Null is a valid JSON value, so it passes here although ToText throws on it.
        nlohmann::ordered_json operator()(std::monostate) const { return nullptr; }
        nlohmann::ordered_json operator()(bool flag) const { return flag; }
        nlohmann::ordered_json operator()(int number) const { return number; }
        nlohmann::ordered_json operator()(int64_t number) const { return number; }
        nlohmann::ordered_json operator()(double number) const { return number; }
        nlohmann::ordered_json operator()(const std::string& text) const { return text; }
    };
    return std::visit(Visitor{}, value);
}

nlohmann::ordered_json EventParameters::ToJson() const {
    // Starting from an explicit object makes an empty dictionary {} rather than null.
    auto json = nlohmann::ordered_json::object();
    for (const auto& [key, value] : _entries) {
        json[key] = ToJson(value);
    }
    return json;
}

} // namespace Platform::Sdk
