/*
 * Reads keys of the value store and turns unusable values into defaults, each with a repair
 * record. The readers look up the raw object first, check its type and, for integers, its range,
 * and call GetData only when its cast is sure to succeed, so its exceptions do not reach the
 * owner. A missing key gives the default without a repair. The store is const here, so a bad value
 * stays in it. Repairs collect in the caller's vector until Warn logs them.
 */
#include "core/storage/StoredValues.h"

#include "platform/engine/Log.h"
#include "platform/net/Boxed.h"
#include "platform/net/String.h"

#include <cstdio>

namespace Core {

using namespace Platform;

namespace {

// A short, printable quotation of a stored text.
std::string Quote(std::string_view text) {
    std::string shown = "\"";
    size_t count = 0;
    for (char c : text) {
        // The count rises before the test, so a text of 32 bytes is shown whole and the 33rd byte
        // brings the dots.
        if (++count > 32) {
            shown += "...";
            break;
        }
        // Where char is signed, a byte from 0x80 up would be negative and pass the test for
        // control characters; as unsigned it is copied unchanged.
        unsigned char byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f || c == '"' || c == '\\') {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            shown += escaped;
        } else {
            shown += c;
        }
    }
    return shown + "\"";
}

// Null both for a stored null and for a value of another type. The result points into the boxed
// object, so it is valid only while that object lives.
template <class T>
const T* BoxedValue(const Net::ObjectPtr& value) {
    auto* boxed = dynamic_cast<const Net::Boxed<T>*>(value.get());
    return boxed != nullptr ? &boxed->value : nullptr;
}

// True also for a key that holds null, which lets the readers tell a stored null from a missing
// key.
bool Stored(const DataSaver& store, std::string_view key, Net::ObjectPtr& value) {
    return store.data().TryGetValue(key, value);
}

} // namespace

std::string StoredValueRepair::Text() const {
    return "\"" + key + "\" " + found + "; the game uses " + used;
}

std::string StoredValues::ShortTypeName(std::string_view name) {
    // "Dictionary`2[[System.String, mscorlib, Version=...],[...]]": the qualifications go.
    std::string shown;
    bool skipping = false;
    for (char c : name) {
        // A comma right after "]" separates type arguments and is kept; one after a name starts a
        // qualification, skipped up to the next "]". "Dictionary`2[[System.String,
        // mscorlib],[System.Int32, mscorlib]]" becomes
        // "Dictionary`2[[System.String],[System.Int32]]".
        if (c == ',' && !shown.empty() && shown.back() != ']') {
            skipping = true;
            continue;
        }
        if (c == ']') {
            skipping = false;
        }
        if (!skipping) {
            shown += c;
        }
    }
    return shown;
}

std::string StoredValues::Describe(const Net::ObjectPtr& value) {
    if (value == nullptr) {
        return "null";
    }
    if (const int32_t* number = BoxedValue<int32_t>(value)) {
        return "the integer " + std::to_string(*number);
    }
    if (const auto* text = dynamic_cast<const Net::String*>(value.get())) {
        return "the text " + Quote(text->view());
    }
    // A boxed integer of another width ends here and shows its type, not its number, which is what
    // explains the mismatch.
    return "a " + ShortTypeName(value->NetTypeName());
}

int32_t StoredValues::Level(const DataSaver& store, StoredValueRepairs& repairs) {
    Net::ObjectPtr stored;
    if (!Stored(store, "Level", stored)) {
        return 0;
    }
    const int32_t* level = BoxedValue<int32_t>(stored);
    if (level == nullptr) {
        repairs.push_back({"Level", "holds " + Describe(stored) + ", not a 32-bit integer", "level index 0"});
        return 0;
    }
    // Only the lower end is checked; an index past the last level is returned as it is. A stored
    // -3 gives 0 and the repair "holds the integer -3, below zero".
    if (*level < 0) {
        repairs.push_back({"Level", "holds " + Describe(stored) + ", below zero", "level index 0"});
        return 0;
    }
    return store.GetData<int32_t>("Level", 0);
}

int32_t StoredValues::Integer(const DataSaver& store, std::string_view key, int32_t fallback, int32_t minimum,
                              int32_t maximum, StoredValueRepairs& repairs) {
    Net::ObjectPtr stored;
    if (!Stored(store, key, stored)) {
        return fallback;
    }
    const int32_t* number = BoxedValue<int32_t>(stored);
    if (number == nullptr) {
        repairs.push_back({std::string(key), "holds " + Describe(stored) + ", not a 32-bit integer",
                           std::to_string(fallback)});
        return fallback;
    }
    // Both limits are allowed values. Outside them the result is the fallback, not the nearer
    // limit: with 1 to 9 and fallback 1, a stored 12 gives 1.
    if (*number < minimum || *number > maximum) {
        repairs.push_back({std::string(key),
                           "holds " + Describe(stored) + ", outside " + std::to_string(minimum) + " to " +
                               std::to_string(maximum),
                           std::to_string(fallback)});
        return fallback;
    }
    return store.GetData<int32_t>(key, fallback);
}

std::shared_ptr<StoredValues::IntList> StoredValues::IntegerList(const DataSaver& store, std::string_view key,
                                                                 StoredValueRepairs& repairs) {
    Net::ObjectPtr stored;
    if (!Stored(store, key, stored)) {
        return IntList::Make();
    }
    auto list = std::dynamic_pointer_cast<IntList>(stored);
    // The cast gives null for a stored null too, so that also becomes an empty list with a repair.
    if (list == nullptr) {
        repairs.push_back({std::string(key), "holds " + Describe(stored) + ", not a list of 32-bit integers",
                           "an empty list"});
        return IntList::Make();
    }
    // This is the store's own list, so changes to it go into the next save; the new lists returned
    // above are not in the store until the owner puts them there.
    return store.GetData<std::shared_ptr<IntList>>(key, nullptr);
}

std::shared_ptr<StoredValues::FoldPlanes> StoredValues::FoldPlaneMap(const DataSaver& store,
                                                                     std::string_view key,
                                                                     std::shared_ptr<FoldPlanes> defaults,
                                                                     StoredValueRepairs& repairs) {
    Net::ObjectPtr stored;
    if (!Stored(store, key, stored)) {
        return defaults;
    }
    auto map = std::dynamic_pointer_cast<FoldPlanes>(stored);
    // A stored null counts as a wrong value here, unlike in NotificationMap, and is reported.
    if (map == nullptr) {
        repairs.push_back({std::string(key),
                           "holds " + Describe(stored) + ", not a dictionary from plane id to bool",
                           "every plane of the fold planes pool, not yet folded"});
        return defaults;
    }
    return store.GetData<std::shared_ptr<FoldPlanes>>(key, defaults);
}

std::shared_ptr<StoredValues::NotificationIds>
StoredValues::NotificationMap(const DataSaver& store, std::string_view key, StoredValueRepairs& repairs) {
    Net::ObjectPtr stored;
    if (!Stored(store, key, stored)) {
        return std::make_shared<NotificationIds>();
    }
    // Must come before the cast, which would make a null look like a wrong type and report a
    // repair.
    if (stored == nullptr) {
        return nullptr; // every reminder was cancelled
    }
    auto map = std::dynamic_pointer_cast<NotificationIds>(stored);
    if (map == nullptr) {
        repairs.push_back({std::string(key),
                           "holds " + Describe(stored) + ", not a dictionary from text to 32-bit integer",
                           "an empty dictionary"});
        return std::make_shared<NotificationIds>();
    }
    return store.GetData<std::shared_ptr<NotificationIds>>(key, nullptr);
}

void StoredValues::Warn(const StoredValueRepairs& repairs) {
    for (const StoredValueRepair& repair : repairs) {
        // Text starts with the quoted key, so a line reads: The stored "Level" holds null, not a
        // 32-bit integer; the game uses level index 0.
        Log::Warning("The stored {}.", repair.Text());
    }
}

} // namespace Core
