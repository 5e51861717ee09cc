#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

namespace Platform {

// The persistent data folder cannot be found, created or written. The message is one line that names the
// folder and the operating system's reason, fit to show the player as it is.
class DataFolderError : public std::runtime_error {
public:
    DataFolderError(const std::filesystem::path& folder, const std::string& reason)
        : std::runtime_error("cannot use the data folder " + folder.string() + ": " + reason),
          _folder(folder) {}

    const std::filesystem::path& folder() const { return _folder; }

private:
    std::filesystem::path _folder;
};

} // namespace Platform
