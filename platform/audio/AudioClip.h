#pragma once

#include "platform/engine/Object.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Platform {

// Sampled sound: interleaved float samples in [-1, 1] at `frequency` sample frames per second. Clips are
// resources (loaded by path, cached for the run) or made in code; they never change once made, so any
// number of sources may play one at the same time.
//
// A clip may be made before its samples: its length is known, and `render` makes the samples the first
// time anything asks for them (a run without sound output never does). Until then the clip costs
// nothing but its recipe.
class AudioClip : public Object {
public:
    // Makes the samples of a clip made before them: `frames` x `channels` interleaved samples.
    using Render = std::function<std::vector<float>()>;

    // `data` holds `channels` interleaved samples per frame; a trailing partial frame is dropped.
    // Frequency and channel count must be positive.
    AudioClip(std::string name, int frequency, int channels, std::vector<float> data);
    // A clip of `frames` sample frames whose samples `render` makes on first use (what it returns is cut
    // or padded with silence to that length). `frames` must not be negative.
    AudioClip(std::string name, int frequency, int channels, int64_t frames, Render render);

    const std::string& name() const { return _name; }
    int frequency() const { return _frequency; }
    int channels() const { return _channels; }
    // Sample frames per channel.
    int64_t samples() const { return _frames; }
    // Seconds at pitch 1.
    float length() const { return float(lengthTicks() * 1e-6); }
    // The length in microseconds of game time, exact for whole sample counts (the playback clock).
    double lengthTicks() const { return double(samples()) * 1e6 / double(_frequency); }
    // The samples, made now if they were not yet. Safe from any thread (the first caller makes them, the
    // others wait for it).
    const std::vector<float>& data() const;
    // The samples' maker, shared: it outlives the clip, so it can run on another thread while the clip
    // may go. Calling it gives data().
    std::function<const std::vector<float>&()> DataMaker() const;

private:
    struct Samples;

    std::string _name;
    int _frequency;
    int _channels;
    int64_t _frames = 0;
    std::shared_ptr<Samples> _samples;
};

} // namespace Platform
