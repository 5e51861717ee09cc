/*
 * Decodes a WAVE file held in memory into an AudioClip of interleaved float samples. Decode checks
 * the RIFF header, walks the chunks to pick up the format and the sample bytes, and checks the
 * format only after the walk, so the two chunks may come in either order. SampleAt then turns each
 * stored sample into a float. Unreadable input ends in WavFail, which throws a FormatException.
 */
#include "platform/audio/WavFile.h"

#include "platform/engine/Exceptions.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <string_view>

namespace Platform {
namespace {

constexpr uint16_t FormatPcm = 1;
constexpr uint16_t FormatFloat = 3;
constexpr uint16_t FormatExtensible = 0xFFFE;

// Builds the value byte by byte, lowest first, so the result does not depend on the machine's byte
// order. The caller must make sure that four bytes exist at `at`.
uint32_t ReadU32(std::span<const uint8_t> bytes, size_t at) {
    return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
           uint32_t(bytes[at + 3]) << 24;
}

uint16_t ReadU16(std::span<const uint8_t> bytes, size_t at) {
    return uint16_t(bytes[at] | bytes[at + 1] << 8);
}

bool TagAt(std::span<const uint8_t> bytes, size_t at, std::string_view tag) {
    return std::memcmp(bytes.data() + at, tag.data(), 4) == 0;
}

[[noreturn]] void WavFail(const std::string& reason) {
    throw FormatException("not a readable WAVE file: " + reason);
}

struct Format {
    uint16_t tag = 0;
    int channels = 0;
    int frequency = 0;
    int bits = 0;
};

float SampleAt(const uint8_t* at, const Format& format) {
    switch (format.bits) {
    case 8:
        // 8-bit samples are unsigned with silence at 128: 0 becomes -1, 128 becomes 0 and 255
        // becomes about 0.992.
        return (float(at[0]) - 128.0f) / 128.0f;
    case 16:
        return float(int16_t(uint16_t(at[0] | at[1] << 8))) / 32768.0f;
    case 24: {
        // The three bytes fill the top of the word, and shifting back down by 8 extends the sign:
        // FF FF FF becomes 0xFFFFFF00, then -1.
        int32_t value = int32_t(uint32_t(at[0]) << 8 | uint32_t(at[1]) << 16 | uint32_t(at[2]) << 24) >> 8;
        return float(value) / 8388608.0f;
    }
    default: {
        uint32_t raw = uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
        if (format.tag == FormatFloat) {
            float value;
            std::memcpy(&value, &raw, sizeof value);
            // NaN and infinity become silence, as clamping would not remove a NaN.
            return std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f;
        }
        return float(double(int32_t(raw)) / 2147483648.0);
    }
    }
}

} // namespace

std::unique_ptr<AudioClip> WavFile::Decode(std::string name, std::span<const uint8_t> bytes) {
    if (bytes.size() < 12 || !TagAt(bytes, 0, "RIFF") || !TagAt(bytes, 8, "WAVE")) {
        WavFail("no RIFF WAVE header");
    }
    std::optional<Format> format;
    std::span<const uint8_t> samples;
    bool haveData = false;
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        uint32_t size = ReadU32(bytes, at + 4);
        size_t body = at + 8;
        // Comparing with the bytes left avoids a sum that could overflow; the loop condition keeps
        // `body` within the file, so the subtraction cannot wrap.
        if (size > bytes.size() - body) {
            WavFail("a chunk runs past the end of the file");
        }
        if (TagAt(bytes, at, "fmt ")) {
            if (size < 16) {
                WavFail("the format chunk is too short");
            }
            Format found;
            found.tag = ReadU16(bytes, body);
            found.channels = ReadU16(bytes, body + 2);
            found.frequency = int(ReadU32(bytes, body + 4));
            found.bits = ReadU16(bytes, body + 14);
            if (found.tag == FormatExtensible) {
                if (size < 40) {
                    WavFail("the extensible format chunk is too short");
                }
                // The sub-format GUID starts with the plain format tag.
                found.tag = ReadU16(bytes, body + 24);
            }
            format = found;
        } else if (TagAt(bytes, at, "data")) {
            samples = bytes.subspan(body, size);
            haveData = true;
        }
        // Chunks are padded to an even size.
        at = body + size + (size & 1);
    }
    if (!format) {
        WavFail("no format chunk");
    }
    if (!haveData) {
        WavFail("no data chunk");
    }
    bool integer = format->tag == FormatPcm &&
                   (format->bits == 8 || format->bits == 16 || format->bits == 24 || format->bits == 32);
    bool floating = format->tag == FormatFloat && format->bits == 32;
    if (!integer && !floating) {
        WavFail("sample format " + std::to_string(format->tag) + " with " + std::to_string(format->bits) +
                " bits is not supported");
    }
    if (format->channels < 1 || format->channels > 8) {
        WavFail(std::to_string(format->channels) + " channels are not supported");
    }
    // A stored rate above the int range turned negative when it was read, so the lower bound
    // rejects it too.
    if (format->frequency < 1 || format->frequency > 384000) {
        WavFail("sample rate " + std::to_string(format->frequency) + " is out of range");
    }
    size_t width = size_t(format->bits / 8);
    // Incomplete samples and frames at the end are dropped: 11 bytes of 16-bit stereo give 5
    // samples, cut to 4, which is two frames.
    size_t count = samples.size() / width;
    count -= count % size_t(format->channels);
    std::vector<float> data(count);
    for (size_t i = 0; i < count; ++i) {
        data[i] = SampleAt(samples.data() + i * width, *format);
    }
    return std::make_unique<AudioClip>(std::move(name), format->frequency, format->channels, std::move(data));
}

} // namespace Platform
