#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace Platform::Sdk {

// One loosely typed value of an analytics event: nothing (null), a boolean, an integer, a number or a
// text. The analytics SDKs take dictionaries of these.
using EventValue = std::variant<std::monostate, bool, int, int64_t, double, std::string>;

// A dictionary from text to loosely typed value that keeps its keys in insertion order, so that what
// reaches a back end (and its journal) reads in the order the sender wrote it. Setting a key that is
// present replaces its value in place.
class EventParameters {
public:
    using Entry = std::pair<std::string, EventValue>;

    EventParameters() = default;
    EventParameters(std::initializer_list<Entry> entries);

    void Set(std::string key, EventValue value);
    // The value under `key`, or null when the key is missing.
    const EventValue* Find(std::string_view key) const;
    bool Contains(std::string_view key) const { return Find(key) != nullptr; }
    size_t Count() const { return _entries.size(); }
    bool Empty() const { return _entries.empty(); }

    auto begin() const { return _entries.begin(); }
    auto end() const { return _entries.end(); }

    // The value's text form as .NET writes it: integers in decimal ("3"), booleans as "True"/"False",
    // numbers in their shortest round-trip form, texts as they are. A null value has no text form: that
    // is a null-reference error.
    static std::string ToText(const EventValue& value);
    static nlohmann::ordered_json ToJson(const EventValue& value);
    nlohmann::ordered_json ToJson() const;

private:
    std::vector<Entry> _entries;
};

// A dictionary from text to text, in insertion order: what the attribution SDK takes.
using TextParameters = std::vector<std::pair<std::string, std::string>>;

} // namespace Platform::Sdk
