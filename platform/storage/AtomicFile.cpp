#include "platform/storage/AtomicFile.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace Platform {

namespace {

std::atomic<unsigned> temporaryCounter{0};

[[noreturn]] void Fail(int error, const std::filesystem::path& path, std::string_view step) {
    throw std::system_error(error, std::generic_category(),
                            "cannot write " + path.string() + " (" + std::string(step) + ")");
}

// Owns a descriptor so that every early exit closes it.
class FileHandle {
public:
    explicit FileHandle(int fd) : _fd(fd) {}
    ~FileHandle() {
        if (_fd >= 0) {
            ::close(_fd);
        }
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    int fd() const { return _fd; }
    // Closing can report a deferred write error (network file systems): it is checked, not ignored.
    int Close() {
        int result = ::close(_fd);
        _fd = -1;
        return result == 0 ? 0 : errno;
    }

private:
    int _fd;
};

int WriteAll(int fd, std::span<const std::byte> bytes) {
    while (!bytes.empty()) {
        ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        bytes = bytes.subspan(static_cast<size_t>(written));
    }
    return 0;
}

// A name no other writer uses: process id plus a process-wide counter, and O_EXCL catches a stale file
// left by an earlier process with the same id.
std::pair<std::filesystem::path, int> CreateTemporary(const std::filesystem::path& path) {
    const std::filesystem::path folder = path.parent_path();
    const std::string base = "." + path.filename().string() + ".tmp-" + std::to_string(::getpid()) + "-";
    for (;;) {
        std::filesystem::path candidate = folder / (base + std::to_string(temporaryCounter++));
        int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0) {
            return {std::move(candidate), fd};
        }
        if (errno != EEXIST && errno != EINTR) {
            Fail(errno, path, "creating a temporary file");
        }
    }
}

// A crash after the rename must not bring back the old entry: the folder's own entry list is flushed.
// File systems that cannot sync a folder say EINVAL; for them the rename is as durable as it gets.
void SyncFolder(const std::filesystem::path& path) {
    const std::filesystem::path folder = path.parent_path();
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        Fail(errno, path, "opening its folder to flush it");
    }
    FileHandle handle(fd);
    if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) {
        Fail(errno, path, "flushing its folder");
    }
}

} // namespace

void AtomicFile::Write(const std::filesystem::path& path, std::span<const std::byte> bytes) {
    if (path.filename().empty()) {
        Fail(EISDIR, path, "no file name");
    }
    // Not a structured binding: clang (the fuzz build) cannot capture one in the lambda below.
    auto created = CreateTemporary(path);
    const std::filesystem::path& temporary = created.first;
    int fd = created.second;
    FileHandle handle(fd);
    auto failRemoving = [&](int error, std::string_view step) {
        ::unlink(temporary.c_str());
        Fail(error, path, step);
    };
    if (int error = WriteAll(fd, bytes)) {
        failRemoving(error, "writing");
    }
    if (::fsync(fd) != 0) {
        failRemoving(errno, "flushing to disk");
    }
    if (int error = handle.Close()) {
        failRemoving(error, "closing");
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        failRemoving(errno, "replacing the old file");
    }
    SyncFolder(path);
}

void AtomicFile::WriteText(const std::filesystem::path& path, std::string_view text) {
    Write(path, std::as_bytes(std::span(text.data(), text.size())));
}

std::optional<std::vector<std::byte>> AtomicFile::ReadAll(const std::filesystem::path& path) {
    auto fail = [&](int error) -> std::optional<std::vector<std::byte>> {
        throw std::system_error(error, std::generic_category(), "cannot read " + path.string());
    };
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return errno == ENOENT ? std::nullopt : fail(errno);
    }
    FileHandle handle(fd);
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        return fail(errno);
    }
    if (S_ISDIR(info.st_mode)) {
        return fail(EISDIR);
    }
    std::vector<std::byte> bytes;
    bytes.reserve(info.st_size > 0 ? static_cast<size_t>(info.st_size) : 0);
    std::byte chunk[65536];
    for (;;) {
        ssize_t count = ::read(fd, chunk, sizeof chunk);
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            return fail(errno);
        }
        if (count == 0) {
            return bytes;
        }
        bytes.insert(bytes.end(), chunk, chunk + count);
    }
}

} // namespace Platform
