#include "platform/storage/DataFolder.h"

#include "platform/engine/Exceptions.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <pwd.h>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace Platform {

namespace {

constexpr std::string_view FolderName = "tolvane";

std::mutex folderMutex;
std::optional<std::filesystem::path> overrideFolder;
// The folder Path() last created; asking again for the same folder costs nothing.
std::optional<std::filesystem::path> createdFolder;

std::string ErrnoText(int error) {
    return std::generic_category().message(error);
}

std::filesystem::path HomeFolder() {
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return home;
    }
    // No HOME (a service, a stripped environment): the account database still knows it.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr && *found->pw_dir != '\0') {
        return found->pw_dir;
    }
    throw DataFolderError("~/.local/share/tolvane", "HOME is not set and the user has no home folder");
}

// Caller holds folderMutex.
std::filesystem::path Resolve() {
    if (overrideFolder) {
        return *overrideFolder;
    }
    // A relative XDG_DATA_HOME is invalid and is ignored, as the XDG base directory rules require.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
        std::filesystem::path base(xdg);
        if (base.is_absolute()) {
            return base / FolderName;
        }
    }
    return HomeFolder() / ".local" / "share" / FolderName;
}

void Create(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        throw DataFolderError(folder, error.message());
    }
    if (!std::filesystem::is_directory(folder, error)) {
        throw DataFolderError(folder, "it exists and is not a folder");
    }
}

// Caller holds folderMutex.
std::filesystem::path PathLocked() {
    std::filesystem::path folder = Resolve();
    if (createdFolder != folder) {
        Create(folder);
        createdFolder = folder;
    }
    return folder;
}

} // namespace

std::filesystem::path DataFolder::Path() {
    std::lock_guard lock(folderMutex);
    return PathLocked();
}

std::filesystem::path DataFolder::Ensure() {
    std::lock_guard lock(folderMutex);
    std::filesystem::path folder = Resolve();
    // Always create again: the folder may have gone since it was first made.
    Create(folder);
    createdFolder = folder;

    const std::filesystem::path probe = folder / (".write-probe-" + std::to_string(getpid()));
    // Never through a link left under that name.
    int fd = open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        throw DataFolderError(folder, ErrnoText(errno));
    }
    const char byte = 0;
    ssize_t written;
    do {
        written = write(fd, &byte, 1);
    } while (written < 0 && errno == EINTR);
    int writeError = written == 1 ? 0 : (written < 0 ? errno : ENOSPC);
    if (close(fd) != 0 && writeError == 0) {
        writeError = errno;
    }
    if (unlink(probe.c_str()) != 0 && writeError == 0) {
        writeError = errno;
    }
    if (writeError != 0) {
        throw DataFolderError(folder, ErrnoText(writeError));
    }
    return folder;
}

std::filesystem::path DataFolder::File(std::string_view name) {
    return Path() / name;
}

void DataFolder::SetOverride(const std::filesystem::path& folder) {
    if (folder.empty()) {
        throw ArgumentException("The data folder override must not be empty.");
    }
    std::filesystem::path absolute = std::filesystem::absolute(folder).lexically_normal();
    if (!absolute.has_filename() && absolute.has_relative_path()) {
        absolute = absolute.parent_path(); // "dir/" names the same folder as "dir"
    }
    std::lock_guard lock(folderMutex);
    overrideFolder = std::move(absolute);
}

void DataFolder::ClearOverride() {
    std::lock_guard lock(folderMutex);
    overrideFolder.reset();
}

std::optional<std::filesystem::path> DataFolder::Override() {
    std::lock_guard lock(folderMutex);
    return overrideFolder;
}

} // namespace Platform
