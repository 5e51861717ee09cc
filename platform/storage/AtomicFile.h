#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace Platform {

// Whole-file writes that never leave a half-written target: the bytes go to a temporary file next to the
// target, are flushed to the disk, and the temporary file is renamed over the target; the folder is then
// flushed so the rename itself survives a power cut. Readers see either the old or the new content.
//
// On failure the temporary file is removed, the old target is left as it was, and std::system_error is
// thrown with the path and the reason. (Only a failure to flush the folder comes after the rename: the new
// content is then in place but may not survive a power cut, and the error is still thrown.) Safe from any
// thread; concurrent writes of one target leave one complete version of them.
class AtomicFile {
public:
    static void Write(const std::filesystem::path& path, std::span<const std::byte> bytes);
    static void WriteText(const std::filesystem::path& path, std::string_view text);

    // Files of the data folder are small; this bounds what a stray file in their place costs.
    static constexpr size_t DefaultMaxBytes = 16 << 20;

    // The whole file; nullopt when it does not exist. Other failures (unreadable, a folder, anything but
    // a regular file such as a FIFO or a device, more than `maxBytes`) throw std::system_error with the
    // path. Never blocks on a FIFO.
    static std::optional<std::vector<std::byte>> ReadAll(const std::filesystem::path& path,
                                                         size_t maxBytes = DefaultMaxBytes);

    // Makes `target` a hard link of `source` (no copy), renamed over the old `target` so that it is always
    // one whole file; where hard links are not possible, a copy written as Write does. False when
    // `source` does not exist; other failures throw std::system_error and leave the old `target`.
    static bool ReplaceWithLink(const std::filesystem::path& source, const std::filesystem::path& target);

    // Removes the temporary files that writers killed half-way left in `folder` (their process is gone);
    // returns what it removed.
    static std::vector<std::filesystem::path> RemoveStaleTemporaries(const std::filesystem::path& folder);
};

} // namespace Platform
