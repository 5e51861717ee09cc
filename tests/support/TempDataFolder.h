#pragma once

#include "platform/storage/DataFolder.h"
#include "platform/storage/Preferences.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

namespace Tests {

// A fresh, empty data folder for one test: the data folder points at it and the preferences are
// forgotten while it lives; afterwards the previous folder is back and the temporary one is gone.
class TempDataFolder {
public:
    TempDataFolder() : _previous(Platform::DataFolder::Override()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "tolvane-test-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot create a temporary folder under " + pattern);
        }
        _root = pattern;
        Platform::DataFolder::SetOverride(_root);
        Platform::Preferences::Reload();
    }
    ~TempDataFolder() {
        Platform::Preferences::Reload();
        if (_previous) {
            Platform::DataFolder::SetOverride(*_previous);
        } else {
            Platform::DataFolder::ClearOverride();
        }
        std::error_code ignored;
        std::filesystem::remove_all(_root, ignored);
    }
    TempDataFolder(const TempDataFolder&) = delete;
    TempDataFolder& operator=(const TempDataFolder&) = delete;

    const std::filesystem::path& path() const { return _root; }
    std::filesystem::path File(const std::string& name) const { return _root / name; }

private:
    std::optional<std::filesystem::path> _previous;
    std::filesystem::path _root;
};

} // namespace Tests
