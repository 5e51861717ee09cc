/*
 * Builds a stream byte by byte. Each call appends to the public bytes vector and returns the
 * object, so calls chain in stream order; nothing is checked, which lets tests make broken streams
 * too.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace Tests {

// Hand-made MS-NRBF bytes for reader and writer tests.
class StreamBytes {
public:
    StreamBytes& U8(uint8_t byte) {
        bytes.push_back(std::byte(byte));
        return *this;
    }
    StreamBytes& I32(int32_t value) {
        for (int i = 0; i < 4; ++i) {
            // Lowest byte first. The cast to unsigned makes the shift of a negative value plain:
            // -1 gives four 0xFF bytes.
            U8(static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i)));
        }
        return *this;
    }
    StreamBytes& Text(std::string_view text) {
        size_t length = text.size();
        // Seven bits at a time, lowest first, with 0x80 set while more follow: 300 becomes AC 02.
        // An empty text still gets its one zero byte.
        do {
            uint8_t byte = length & 0x7F;
            length >>= 7;
            U8(static_cast<uint8_t>(byte | (length ? 0x80 : 0)));
        } while (length);
        for (char c : text) {
            U8(static_cast<uint8_t>(c));
        }
        return *this;
    }
    StreamBytes& Header(int32_t rootId = 1) { return U8(0).I32(rootId).I32(-1).I32(1).I32(0); }
    StreamBytes& End() { return U8(11); }
    // SystemClassWithMembersAndTypes with Int32 members.
    StreamBytes& IntClass(int32_t id, std::string_view name,
                          std::initializer_list<std::string_view> members) {
        U8(4).I32(id).Text(name).I32(static_cast<int32_t>(members.size()));
        for (auto member : members) {
            Text(member);
        }
        // All member type codes come first, 0 for a primitive, and then all primitive codes, 8 for
        // Int32. The caller appends the values.
        for (size_t i = 0; i < members.size(); ++i) {
            U8(0);
        }
        for (size_t i = 0; i < members.size(); ++i) {
            U8(8);
        }
        return *this;
    }
    size_t size() const { return bytes.size(); }

    std::vector<std::byte> bytes;
};

} // namespace Tests
