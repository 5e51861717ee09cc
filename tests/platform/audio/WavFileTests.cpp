/*
 * Builds small WAV files in memory and checks what the decoder makes of them. The helpers work
 * from the inside out: the Put functions append numbers and tags, FormatChunk and Chunk wrap them
 * into chunks, and Riff joins the chunks behind a file header. The tests decode the result and
 * compare samples, frame counts and, for damaged files, the reason given in the exception.
 */
#include "platform/audio/WavFile.h"
#include "platform/engine/Exceptions.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {
using Platform::FormatException;
using Platform::WavFile;
using Bytes = std::vector<uint8_t>;

// Low byte first, as WAV stores its numbers: 0x1234 is written as 34 12.
void Put16(Bytes& out, uint16_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
void Put32(Bytes& out, uint32_t v) {
    Put16(out, uint16_t(v));
    Put16(out, uint16_t(v >> 16));
}
// Copies exactly four characters without looking for the end of the string, so shorter tags must
// be padded, as "fmt " is.
void PutTag(Bytes& out, const char* tag) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(uint8_t(tag[i]));
    }
}

Bytes FormatChunk(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits) {
    Bytes out;
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, tag);
    Put16(out, channels);
    Put32(out, rate);
    // Bytes per second, then bytes per frame: stereo 16-bit at 1000 Hz gives 4000 and 4.
    Put32(out, rate * channels * bits / 8);
    Put16(out, uint16_t(channels * bits / 8));
    Put16(out, bits);
    return out;
}

Bytes Chunk(const char* tag, const Bytes& body) {
    Bytes out;
    PutTag(out, tag);
    Put32(out, uint32_t(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    // Chunks start on even offsets, so an odd body gets a padding byte that the size field does
    // not count: three bytes are stored as size 3 and take up four.
    if (body.size() % 2 != 0) {
        out.push_back(0);
    }
    return out;
}

Bytes Riff(const std::vector<Bytes>& chunks) {
    Bytes out;
    PutTag(out, "RIFF");
    Put32(out, 0); // readers must not rely on it
    PutTag(out, "WAVE");
    for (const auto& chunk : chunks) {
        out.insert(out.end(), chunk.begin(), chunk.end());
    }
    return out;
}

TEST(WavFileTest, DecodesEverySampleFormat) {
    struct Case {
        const char* what;
        uint16_t tag;
        uint16_t bits;
        Bytes samples; // the values -1 (or nearly), 0 and +0.5
    };
    Bytes f32;
    for (float v : {-1.0f, 0.0f, 0.5f}) {
        uint32_t raw;
        // Copies the bits of the float unchanged, so Put32 can write them low byte first like an
        // integer.
        std::memcpy(&raw, &v, 4);
        Put32(f32, raw);
    }
    // 8-bit samples are unsigned around 0x80, so 0xC0 gives (192 - 128) / 128 = 0.5. The wider
    // integers are signed: 0x4000 in 16 bits gives 16384 / 32768 = 0.5.
    const Case cases[] = {
        {"8-bit", 1, 8, {0x00, 0x80, 0xC0}},
        {"16-bit", 1, 16, {0x00, 0x80, 0x00, 0x00, 0x00, 0x40}},
        {"24-bit", 1, 24, {0x00, 0x00, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x40}},
        {"32-bit", 1, 32, {0, 0, 0, 0x80, 0, 0, 0, 0, 0, 0, 0, 0x40}},
        {"float", 3, 32, f32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A chunk the decoder does not know, with an odd size, comes first and must be skipped.
        Bytes file =
            Riff({Chunk("LIST", {1, 2, 3}), FormatChunk(c.tag, 1, 22050, c.bits), Chunk("data", c.samples)});
        auto clip = WavFile::Decode("Blip", file);
        ASSERT_EQ(clip->samples(), 3);
        EXPECT_EQ(clip->frequency(), 22050);
        EXPECT_EQ(clip->name(), "Blip");
        EXPECT_FLOAT_EQ(clip->data()[0], -1);
        EXPECT_FLOAT_EQ(clip->data()[1], 0);
        EXPECT_FLOAT_EQ(clip->data()[2], 0.5f);
    }
}

TEST(WavFileTest, StereoKeepsWholeFramesAndGivesTheLength) {
    // Of the 4002 bytes the last two cannot fill a 4-byte frame and are dropped; 1000 frames at
    // 1000 Hz last one second.
    Bytes samples(4 * 1000 + 2, 0); // 1000 stereo 16-bit frames and half a frame too many
    auto clip = WavFile::Decode("Pad", Riff({FormatChunk(1, 2, 1000, 16), Chunk("data", samples)}));
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->samples(), 1000);
    EXPECT_FLOAT_EQ(clip->length(), 1);
}

TEST(WavFileTest, DamagedFilesAreFormatErrorsSayingWhy) {
    Bytes format = FormatChunk(1, 1, 8000, 16);
    Bytes data = Chunk("data", {0, 0});
    Bytes runsPast = Riff({format, data});
    // The file ends with the chunk's 4-byte size and 2-byte body, so the sixth byte from the end
    // is the low byte of the size.
    runsPast[runsPast.size() - 6] = 0xFF; // the data chunk claims 255 bytes
    // Only four of the sixteen bytes that a format chunk needs.
    Bytes shortFormat = Riff({Chunk("fmt ", {1, 0, 1, 0}), data});
    struct Case {
        const char* what;
        Bytes file;
        const char* reason;
    };
    const Case cases[] = {
        {"empty", {}, "no RIFF WAVE header"},
        {"not RIFF", Bytes(64, 'x'), "no RIFF WAVE header"},
        {"chunk past the end", runsPast, "runs past the end"},
        {"no format", Riff({data}), "no format chunk"},
        {"no data", Riff({format}), "no data chunk"},
        {"short format", shortFormat, "too short"},
        {"12-bit", Riff({FormatChunk(1, 1, 8000, 12), data}), "not supported"},
        {"64-bit float", Riff({FormatChunk(3, 1, 8000, 64), data}), "not supported"},
        {"compressed", Riff({FormatChunk(2, 1, 8000, 4), data}), "not supported"},
        {"no channels", Riff({FormatChunk(1, 0, 8000, 16), data}), "channels"},
        {"no rate", Riff({FormatChunk(1, 1, 0, 16), data}), "sample rate"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Only FormatException is caught, so an exception of another type fails the test too.
        try {
            WavFile::Decode("Bad", c.file);
            ADD_FAILURE() << "decoded";
        } catch (const FormatException& error) {
            EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos) << error.what();
        }
    }
}

} // namespace
