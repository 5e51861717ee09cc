#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace Platform {

// Something slow to make, kept in a file between runs: a payload stored under a key that says what it
// was made from (a hash of every input), with a checksum of the whole file. A cache only ever saves
// time: a file that is missing, of another key or kind, cut short or damaged reads as nothing (a damaged
// one is logged), and the caller makes the thing afresh and writes it again. Safe from any thread.
class CacheFile {
public:
    // The payload written under `key` for `kind` (a short name of what it holds), or nothing.
    static std::optional<std::vector<std::byte>> Read(const std::filesystem::path& file,
                                                      std::string_view kind, uint64_t key);
    // Writes the payload atomically, making the folder when needed; a failure is logged as a warning and
    // the cache is left without it.
    static void Write(const std::filesystem::path& file, std::string_view kind, uint64_t key,
                      std::span<const std::byte> payload);

    // A 64-bit hash of a cache's inputs (and of its files' contents), a word at a time.
    class Hash {
    public:
        void Add(const void* data, size_t size);
        template <class T>
        void Add(const T& value) {
            Add(&value, sizeof value);
        }
        uint64_t value() const { return _value; }

    private:
        void Mix(uint64_t word);
        uint64_t _value = 0xCBF29CE484222325ull;
    };

    // The running program's build id (the linker's GNU build-id note), empty when it has none: what a
    // cache of something the program's own code makes is keyed by, so that a new build makes it afresh.
    static const std::vector<std::byte>& ProgramBuildId();

    static constexpr size_t MaxBytes = 64u << 20;
};

} // namespace Platform
