/*
 * Keeps a payload in a file between a fixed header and a trailing checksum, and hands it back only
 * when kind, size, checksum and key all hold. Write builds the whole image in memory and gives it
 * to AtomicFile; Read takes it apart by the same layout, so the two must change together. Both run
 * Hash over the same range, header and payload in one Add. Standard exceptions end in a logged
 * warning, so a caller only has to handle an empty result.
 */
#include "platform/storage/CacheFile.h"

#include "platform/engine/Log.h"
#include "platform/storage/AtomicFile.h"

#include <elf.h>
#include <link.h>

#include <algorithm>
#include <cstring>
#include <exception>

namespace Platform {
namespace {

// The file: this header, the payload, then a checksum of everything before it.
constexpr char Magic[8] = {'T', 'V', 'C', 'A', 'C', 'H', 'E', '1'};

// Copied to and from the file as raw memory, so the field order, sizes and the machine's byte
// order are the file format. It takes 40 bytes: a 100-byte payload makes a file of 40 + 100 + 8 =
// 148.
struct Header {
    char magic[8];
    char kind[16]; // zero-padded
    uint64_t key;
    uint64_t payloadSize;
};

Header MakeHeader(std::string_view kind, uint64_t key, uint64_t payloadSize) {
    Header header{};
    std::memcpy(header.magic, Magic, sizeof Magic);
    // A kind longer than 16 bytes is cut, so kinds must differ within their first 16. Shorter ones
    // keep the zeros from the initialiser, which lets Read compare the whole array.
    std::memcpy(header.kind, kind.data(), std::min(kind.size(), sizeof header.kind));
    header.key = key;
    header.payloadSize = payloadSize;
    return header;
}

} // namespace

const std::vector<std::byte>& CacheFile::ProgramBuildId() {
    // The static's initialiser runs once, even with several threads arriving together; later calls
    // return the same vector.
    static const std::vector<std::byte> id = [] {
        std::vector<std::byte> found;
        // The first object dl_iterate_phdr reports is the program itself.
        dl_iterate_phdr(
            [](dl_phdr_info* info, size_t, void* data) -> int {
                auto& out = *static_cast<std::vector<std::byte>*>(data);
                for (int i = 0; i < info->dlpi_phnum && out.empty(); ++i) {
                    const ElfW(Phdr)& segment = info->dlpi_phdr[i];
                    if (segment.p_type != PT_NOTE) {
                        continue;
                    }
                    const auto* at =
                        reinterpret_cast<const unsigned char*>(info->dlpi_addr + segment.p_vaddr);
                    const auto* end = at + segment.p_memsz;
                    // Notes lie back to back: a fixed header, the name, then the descriptor, the
                    // last two each padded to 4 bytes. A name of 5 bytes takes (5 + 3) & ~3 = 8.
                    while (at + sizeof(ElfW(Nhdr)) <= end) {
                        ElfW(Nhdr) note;
                        std::memcpy(&note, at, sizeof note);
                        const unsigned char* name = at + sizeof note;
                        const unsigned char* desc = name + ((note.n_namesz + 3) & ~3u);
                        const unsigned char* next = desc + ((note.n_descsz + 3) & ~3u);
                        if (next > end) {
                            break;
                        }
                        // The name length of 4 counts the terminating zero of "GNU", which memcmp
                        // compares too.
                        if (note.n_type == NT_GNU_BUILD_ID && note.n_namesz == 4 &&
                            std::memcmp(name, "GNU", 4) == 0) {
                            const auto* bytes = reinterpret_cast<const std::byte*>(desc);
                            out.assign(bytes, bytes + note.n_descsz);
                            break;
                        }
                        at = next;
                    }
                }
                return 1; // the program only
            },
            &found);
        return found;
    }();
    return id;
}

// Mixes whole 8-byte words, then one last word with the 0 to 7 bytes left over and the low byte of
// the size on top. For 12 bytes that is one word, then 4 bytes with 12 in the top byte. The size
// tells a short input from the same one with zeros appended. Each call adds its own last word, so
// splitting the same bytes over several calls gives another hash.
void CacheFile::Hash::Add(const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        uint64_t word;
        std::memcpy(&word, bytes + i, 8);
        Mix(word);
    }
    uint64_t tail = 0;
    std::memcpy(&tail, bytes + i, size - i);
    Mix(tail ^ (uint64_t(size) << 56));
}

// Each step depends on the value so far, so the order of the words counts. Changing a constant
// here makes the checksums of existing files fail.
void CacheFile::Hash::Mix(uint64_t word) {
    _value ^= word + 0x9E3779B97F4A7C15ull + (_value << 6) + (_value >> 2);
    _value *= 0xFF51AFD7ED558CCDull;
    _value ^= _value >> 33;
}

std::optional<std::vector<std::byte>> CacheFile::Read(const std::filesystem::path& file,
                                                      std::string_view kind, uint64_t key) {
    std::optional<std::vector<std::byte>> bytes;
    try {
        bytes = AtomicFile::ReadAll(file, MaxBytes);
    } catch (const std::exception& error) {
        Log::Warning("The cache {} cannot be read ({}); it is made afresh.", file.string(), error.what());
        return std::nullopt;
    }
    if (!bytes) {
        return std::nullopt; // not made yet
    }
    auto damaged = [&](const char* why) {
        Log::Warning("The cache {} is damaged ({}); it is made afresh.", file.string(), why);
        return std::nullopt;
    };
    Header header{};
    // The smallest valid file is 48 bytes, with an empty payload. This check also keeps the copy
    // below in bounds and the later size subtraction from wrapping.
    if (bytes->size() < sizeof header + sizeof(uint64_t)) {
        return damaged("cut short");
    }
    std::memcpy(&header, bytes->data(), sizeof header);
    // Only magic and kind are compared through this; the key waits until the checksum has vouched
    // for it.
    const Header expected = MakeHeader(kind, key, header.payloadSize);
    if (std::memcmp(header.magic, expected.magic, sizeof header.magic) != 0 ||
        std::memcmp(header.kind, expected.kind, sizeof header.kind) != 0) {
        return damaged("not this cache's file");
    }
    if (header.payloadSize != bytes->size() - sizeof header - sizeof(uint64_t)) {
        return damaged("its size does not add up");
    }
    Hash check;
    check.Add(bytes->data(), bytes->size() - sizeof(uint64_t));
    uint64_t stored = 0;
    std::memcpy(&stored, bytes->data() + bytes->size() - sizeof stored, sizeof stored);
    if (stored != check.value()) {
        return damaged("its checksum does not hold");
    }
    // Tested last, so that a key changed by damage is reported as damage and not taken for an
    // outdated cache.
    if (header.key != key) {
        return std::nullopt; // made from other inputs: not damage, only out of date
    }
    return std::vector<std::byte>(bytes->begin() + std::ptrdiff_t(sizeof header),
                                  bytes->end() - std::ptrdiff_t(sizeof(uint64_t)));
}

void CacheFile::Write(const std::filesystem::path& file, std::string_view kind, uint64_t key,
                      std::span<const std::byte> payload) {
    try {
        const Header header = MakeHeader(kind, key, payload.size());
        std::vector<std::byte> bytes(sizeof header + payload.size() + sizeof(uint64_t));
        std::memcpy(bytes.data(), &header, sizeof header);
        // An empty span may hold a null pointer, which memcpy must not get even for zero bytes.
        if (!payload.empty()) {
            std::memcpy(bytes.data() + sizeof header, payload.data(), payload.size());
        }
        Hash check;
        check.Add(bytes.data(), bytes.size() - sizeof(uint64_t));
        const uint64_t sum = check.value();
        std::memcpy(bytes.data() + bytes.size() - sizeof sum, &sum, sizeof sum);
        if (file.has_parent_path()) {
            std::filesystem::create_directories(file.parent_path());
        }
        AtomicFile::Write(file, bytes);
    } catch (const std::exception& error) {
        Log::Warning("The cache {} cannot be written: {}", file.string(), error.what());
    }
}

} // namespace Platform
