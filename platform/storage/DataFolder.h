#pragma once

#include "platform/storage/DataFolderError.h"

#include <filesystem>
#include <optional>
#include <string_view>

namespace Platform {

// The persistent data folder: preferences, the save file and everything else the game writes live here,
// never next to the executable. It is `$XDG_DATA_HOME/tolvane`, else `$HOME/.local/share/tolvane`, unless
// an override (the `--data-dir` option, tests) names another folder. Safe from any thread.
class DataFolder {
public:
    // The folder, created (with its parents) the first time it is asked for. Throws DataFolderError when
    // it cannot be located or created.
    static std::filesystem::path Path();
    // Creates the folder and proves it writable by writing and removing a probe file; throws
    // DataFolderError naming the folder and the reason otherwise. Returns the folder.
    static std::filesystem::path Ensure();
    // Path() / name.
    static std::filesystem::path File(std::string_view name);

    // Uses `folder` from now on (made absolute against the current directory). An empty path is an
    // ArgumentException. Code that cached state read from the old folder (Preferences) must reload it.
    static void SetOverride(const std::filesystem::path& folder);
    // Back to the folder named by the environment.
    static void ClearOverride();
    static std::optional<std::filesystem::path> Override();
};

} // namespace Platform
