#pragma once

#include "platform/audio/AudioClip.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace Platform {

// RIFF WAVE decoding: PCM with 8, 16, 24 or 32-bit integer samples, or 32-bit float, 1 to 8 channels
// (plain or WAVE_FORMAT_EXTENSIBLE headers). Every size in the file is checked against the bytes there;
// anything else is a FormatException saying what is wrong.
class WavFile {
public:
    static std::unique_ptr<AudioClip> Decode(std::string name, std::span<const uint8_t> bytes);
};

} // namespace Platform
