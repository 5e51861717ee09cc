#pragma once

#include <string>
#include <string_view>

namespace Platform {

class Engine;

// Small integer flags by key (privacy consent, session counters, mute switches) that survive restarts.
// They are kept in memory, read on first use from "prefs.json" in the data folder (a JSON object of key to
// integer) and written back atomically by Save(), only when something changed. A damaged file is set
// aside as "prefs.json.damaged" with a warning, and the flags start from their defaults.
// Main thread only.
class Preferences {
public:
    static constexpr std::string_view FileName = "prefs.json";
    static constexpr std::string_view DamagedFileName = "prefs.json.damaged";

    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetInt(std::string_view key, int value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // Writes the flags if they changed since the last load or save. A failure is logged as an error
    // naming the file and returns false; the changes stay in memory and the next Save tries again.
    static bool Save();

    // Forgets the flags in memory, unsaved changes included; the next use reads the file again. For tests,
    // and after the data folder changes.
    static void Reload();

    // Saves when the engine quits (its `quitting` event), so no change is lost on a clean exit.
    static void SaveOnQuit(Engine& engine);
};

} // namespace Platform
