#pragma once

#include "platform/engine/Object.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Platform {

// Sampled sound: interleaved float samples in [-1, 1] at `frequency` sample frames per second. Clips are
// resources (loaded by path, cached for the run) or made in code; they never change once made, so any
// number of sources may play one at the same time.
class AudioClip : public Object {
public:
    // `data` holds `channels` interleaved samples per frame; a trailing partial frame is dropped.
    // Frequency and channel count must be positive.
    AudioClip(std::string name, int frequency, int channels, std::vector<float> data);

    const std::string& name() const { return _name; }
    int frequency() const { return _frequency; }
    int channels() const { return _channels; }
    // Sample frames per channel.
    int64_t samples() const { return int64_t(_data.size()) / _channels; }
    // Seconds at pitch 1.
    float length() const { return float(lengthTicks() * 1e-6); }
    // The length in microseconds of game time, exact for whole sample counts (the playback clock).
    double lengthTicks() const { return double(samples()) * 1e6 / double(_frequency); }
    const std::vector<float>& data() const { return _data; }

private:
    std::string _name;
    int _frequency;
    int _channels;
    std::vector<float> _data;
};

} // namespace Platform
