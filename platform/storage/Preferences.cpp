/*
 * Holds integer preferences in one process-wide map that is filled from a JSON file on first use.
 * The accessors go through Loaded, which runs Load once; changes only touch the map and raise a
 * flag, and Save writes the file when that flag is up. Reload drops the map so that the next
 * access loads again. Nothing here locks, so all calls must come from one thread.
 */
#include "platform/storage/Preferences.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/DataFolder.h"

#include <exception>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <system_error>

namespace Platform {

namespace {

struct PreferenceState {
    // Ordered, so that the file lists keys in a stable order and diffs stay readable.
    std::map<std::string, int, std::less<>> values;
    // Set even when loading failed, so a bad file is tried and logged once and not on each access.
    bool loaded = false;
    // True while the map holds changes that no successful Save has written.
    bool changed = false;
};

PreferenceState state;

// Why `json` is not a valid preferences object, or nullopt when it is.
std::optional<std::string> Validate(const nlohmann::json& json) {
    if (json.is_discarded()) {
        return "it is not valid JSON";
    }
    if (!json.is_object()) {
        return "it is not a JSON object";
    }
    // One bad value rejects the whole file; fractions, strings and booleans all count as bad.
    for (const auto& [key, value] : json.items()) {
        bool fits = false;
        // Unsigned comes first because is_number_integer is true for unsigned numbers as well.
        // Read as int64_t, 18446744073709551615 would turn into -1 and pass the range check.
        if (value.is_number_unsigned()) {
            fits = value.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int>::max());
        } else if (value.is_number_integer()) {
            int64_t number = value.get<int64_t>();
            fits = number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max();
        }
        if (!fits) {
            return "the value of \"" + key + "\" is not a 32-bit integer";
        }
    }
    return std::nullopt;
}

// Moves the damaged file out of the way, so a later Save does not overwrite it. The rename reports
// through an error code, so a failure here is only logged and loading goes on with defaults.
void SetAside(const std::filesystem::path& file, const std::string& reason) {
    const std::filesystem::path damaged = file.parent_path() / Preferences::DamagedFileName;
    std::error_code error;
    // rename replaces an older damaged copy: the newest damage is the one worth looking at.
    std::filesystem::rename(file, damaged, error);
    if (error) {
        Log::Warning(
            "Preferences file {} is damaged ({}); starting with default preferences. It could not be "
            "kept aside as {}: {}",
            file.string(), reason, damaged.string(), error.message());
    } else {
        Log::Warning("Preferences file {} is damaged ({}); starting with default preferences. The damaged "
                     "file is kept as {}",
                     file.string(), reason, damaged.string());
    }
}

void Load() {
    // The state is reset before any reading, so each early return below leaves an empty, loaded
    // map: the defaults.
    state.values.clear();
    state.changed = false;
    state.loaded = true;

    std::filesystem::path file;
    std::optional<std::vector<std::byte>> bytes;
    try {
        file = DataFolder::File(Preferences::FileName);
        bytes = AtomicFile::ReadAll(file);
    } catch (const std::exception& error) {
        // The file stays where it is: it may be fine once the folder is readable again.
        Log::Warning("Preferences could not be read ({}); starting with default preferences", error.what());
        return;
    }
    if (!bytes) {
        return; // first run
    }
    const auto* begin = reinterpret_cast<const char*>(bytes->data());
    // The last argument turns exceptions off: bad syntax gives a discarded value, which Validate
    // reports.
    nlohmann::json json = nlohmann::json::parse(begin, begin + bytes->size(), nullptr, false);
    if (auto problem = Validate(json)) {
        SetAside(file, *problem);
        return;
    }
    for (const auto& [key, value] : json.items()) {
        state.values.emplace(key, value.get<int>());
    }
}

PreferenceState& Loaded() {
    if (!state.loaded) {
        Load();
    }
    return state;
}

} // namespace

int Preferences::GetInt(std::string_view key, int defaultValue) {
    auto& values = Loaded().values;
    auto it = values.find(key);
    return it == values.end() ? defaultValue : it->second;
}

void Preferences::SetInt(std::string_view key, int value) {
    auto& loaded = Loaded();
    // try_emplace leaves an existing value alone, so the old one can still be compared. With 5
    // stored, setting 5 changes nothing, while setting 7 marks the state as changed.
    auto [it, inserted] = loaded.values.try_emplace(std::string(key), value);
    if (inserted || it->second != value) {
        it->second = value;
        loaded.changed = true;
    }
}

bool Preferences::HasKey(std::string_view key) {
    return Loaded().values.contains(key);
}

void Preferences::DeleteKey(std::string_view key) {
    auto& loaded = Loaded();
    auto it = loaded.values.find(key);
    if (it != loaded.values.end()) {
        loaded.values.erase(it);
        loaded.changed = true;
    }
}

void Preferences::DeleteAll() {
    auto& loaded = Loaded();
    if (!loaded.values.empty()) {
        loaded.values.clear();
        loaded.changed = true;
    }
}

bool Preferences::Save() {
    auto& loaded = Loaded();
    if (!loaded.changed) {
        return true;
    }
    try {
        nlohmann::json json = nlohmann::json::object();
        for (const auto& [key, value] : loaded.values) {
            json[key] = value;
        }
        // dump throws on a key that is not UTF-8, so it sits inside the try as well.
        AtomicFile::WriteText(DataFolder::File(FileName), json.dump(2) + "\n");
    } catch (const std::exception& error) {
        Log::Error("Preferences were not saved: {}", error.what());
        return false;
    }
    // Cleared only after the write succeeded; a failed Save leaves the flag up for the next
    // attempt.
    loaded.changed = false;
    return true;
}

void Preferences::Reload() {
    state.values.clear();
    state.loaded = false;
    state.changed = false;
}

void Preferences::SaveOnQuit(Engine& engine) {
    // Adding this more than once does little harm: after a successful Save the next finds nothing
    // changed and returns.
    engine.quitting.Add([] { Save(); });
}

} // namespace Platform
