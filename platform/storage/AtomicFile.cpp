#include "platform/storage/AtomicFile.h"

#include "platform/storage/FileCalls.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace Platform {

namespace {

std::atomic<unsigned> temporaryCounter{0};

// A call that the test hook may fail instead: -1 with errno set, as the call itself would.
#define TOLVANE_FAULT(call)                                                                                  \
    if (int fault = FileCalls::Fault(call)) {                                                                \
        errno = fault;                                                                                       \
        return -1;                                                                                           \
    }

int OpenCall(FileCall call, const char* path, int flags, mode_t mode = 0) {
    TOLVANE_FAULT(call)
    return ::open(path, flags, mode);
}

ssize_t WriteCall(int fd, const void* data, size_t size) {
    TOLVANE_FAULT(FileCall::Write)
    return ::write(fd, data, size);
}

int SyncCall(FileCall call, int fd) {
    TOLVANE_FAULT(call)
    return ::fsync(fd);
}

int RenameCall(FileCall call, const char* from, const char* to) {
    TOLVANE_FAULT(call)
    return ::rename(from, to);
}

int LinkCall(const char* from, const char* to) {
    TOLVANE_FAULT(FileCall::Link)
    return ::link(from, to);
}

int CloseCall(int fd) {
    if (int fault = FileCalls::Fault(FileCall::Close)) {
        ::close(fd); // the descriptor is gone either way, as after a failed close
        errno = fault;
        return -1;
    }
    return ::close(fd);
}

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
        int result = CloseCall(_fd);
        _fd = -1;
        return result == 0 ? 0 : errno;
    }

private:
    int _fd;
};

int WriteAll(int fd, std::span<const std::byte> bytes) {
    while (!bytes.empty()) {
        ssize_t written = WriteCall(fd, bytes.data(), bytes.size());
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
        int fd = OpenCall(FileCall::CreateTemporary, candidate.c_str(),
                          O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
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
    int fd = OpenCall(FileCall::OpenFolder, folder.empty() ? "." : folder.c_str(),
                      O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        Fail(errno, path, "opening its folder to flush it");
    }
    FileHandle handle(fd);
    if (SyncCall(FileCall::SyncFolder, fd) != 0 && errno != EINVAL && errno != EROFS) {
        Fail(errno, path, "flushing its folder");
    }
}

#undef TOLVANE_FAULT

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
    if (SyncCall(FileCall::Sync, fd) != 0) {
        failRemoving(errno, "flushing to disk");
    }
    if (int error = handle.Close()) {
        failRemoving(error, "closing");
    }
    if (RenameCall(FileCall::Rename, temporary.c_str(), path.c_str()) != 0) {
        failRemoving(errno, "replacing the old file");
    }
    SyncFolder(path);
}

void AtomicFile::WriteText(const std::filesystem::path& path, std::string_view text) {
    Write(path, std::as_bytes(std::span(text.data(), text.size())));
}

std::optional<std::vector<std::byte>> AtomicFile::ReadAll(const std::filesystem::path& path,
                                                          size_t maxBytes) {
    auto fail = [&](int error, std::string_view why = {}) -> std::optional<std::vector<std::byte>> {
        std::string what = "cannot read " + path.string();
        if (!why.empty()) {
            what += " (" + std::string(why) + ")";
        }
        throw std::system_error(error, std::generic_category(), what);
    };
    // Non-blocking, so that a FIFO put in the file's place cannot hold the open; it is refused below.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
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
    if (!S_ISREG(info.st_mode)) {
        return fail(EINVAL, "not a regular file");
    }
    if (info.st_size > 0 && static_cast<uint64_t>(info.st_size) > maxBytes) {
        return fail(EFBIG, "larger than " + std::to_string(maxBytes) + " bytes");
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
        if (bytes.size() + static_cast<size_t>(count) > maxBytes) {
            return fail(EFBIG, "larger than " + std::to_string(maxBytes) + " bytes");
        }
        bytes.insert(bytes.end(), chunk, chunk + count);
    }
}

bool AtomicFile::ReplaceWithLink(const std::filesystem::path& source, const std::filesystem::path& target) {
    std::filesystem::path link = target;
    link += ".tmp-" + std::to_string(::getpid());
    ::unlink(link.c_str());
    if (LinkCall(source.c_str(), link.c_str()) != 0) {
        if (errno == ENOENT) {
            return false;
        }
        // No hard links here (or no room for one): a copy, written as atomically.
        auto bytes = ReadAll(source);
        if (!bytes) {
            return false;
        }
        Write(target, *bytes);
        return true;
    }
    if (RenameCall(FileCall::RenameLink, link.c_str(), target.c_str()) != 0) {
        int error = errno;
        ::unlink(link.c_str());
        throw std::system_error(error, std::generic_category(), "cannot replace " + target.string());
    }
    return true;
}

namespace {

// The process id in a temporary name: ".NAME.tmp-PID-N" (Write) or "NAME.tmp-PID" (ReplaceWithLink).
std::optional<pid_t> TemporaryOwner(const std::string& name) {
    size_t at = name.rfind(".tmp-");
    if (at == std::string::npos || at == 0) {
        return std::nullopt;
    }
    std::string rest = name.substr(at + 5);
    size_t dash = rest.find('-');
    std::string digits = rest.substr(0, dash);
    if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) {
        return std::nullopt;
    }
    if (dash != std::string::npos) {
        std::string counter = rest.substr(dash + 1);
        if (name[0] != '.' || counter.empty() ||
            counter.find_first_not_of("0123456789") != std::string::npos) {
            return std::nullopt;
        }
    }
    return static_cast<pid_t>(std::stol(digits));
}

} // namespace

std::vector<std::filesystem::path> AtomicFile::RemoveStaleTemporaries(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> removed;
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    if (error) {
        return removed;
    }
    for (const auto& entry : entries) {
        std::string name = entry.path().filename().string();
        auto owner = TemporaryOwner(name);
        if (!owner || *owner == ::getpid()) {
            continue;
        }
        // A live process may still be writing it.
        if (::kill(*owner, 0) == 0 || errno != ESRCH) {
            continue;
        }
        std::error_code ignored;
        if (entry.is_regular_file(ignored) && ::unlink(entry.path().c_str()) == 0) {
            removed.push_back(entry.path());
        }
    }
    return removed;
}

} // namespace Platform
