/*
 * Holds a clip's samples in a shared block that is filled either at construction or on first
 * request. Both constructors fix the frame count up front, and Get brings the samples to exactly
 * that size whatever was delivered. Because DataMaker shares the block, its function still works
 * after the clip is gone.
 */
#include "platform/audio/AudioClip.h"

#include "platform/engine/Exceptions.h"

#include <mutex>

namespace Platform {

struct AudioClip::Samples {
    std::once_flag once;
    Render render;
    size_t size = 0;
    std::vector<float> data;

    const std::vector<float>& Get() {
        // If `render` throws, call_once leaves the flag unset and the next caller tries again.
        std::call_once(once, [&] {
            if (render) {
                data = render();
                // Frees whatever the function captured.
                render = nullptr;
            }
            data.resize(size, 0.0f);
        });
        return data;
    }
};

namespace {

void CheckFormat(int frequency, int channels) {
    if (frequency <= 0) {
        throw ArgumentOutOfRangeException(
            "An audio clip's frequency must be positive. (Parameter 'frequency')");
    }
    if (channels <= 0) {
        throw ArgumentOutOfRangeException("An audio clip needs at least one channel. (Parameter 'channels')");
    }
}

} // namespace

AudioClip::AudioClip(std::string name, int frequency, int channels, std::vector<float> data)
    : _name(std::move(name)), _frequency(frequency), _channels(channels),
      _samples(std::make_shared<Samples>()) {
    CheckFormat(frequency, channels);
    // The division needs the channel check above. It drops a partial frame: 7 values in 2 channels
    // give 3 frames, and Get trims the data to 6.
    _frames = int64_t(data.size() / size_t(channels));
    _samples->size = size_t(_frames) * size_t(channels);
    _samples->data = std::move(data);
    _samples->Get();
}

AudioClip::AudioClip(std::string name, int frequency, int channels, int64_t frames, Render render)
    : _name(std::move(name)), _frequency(frequency), _channels(channels),
      _samples(std::make_shared<Samples>()) {
    CheckFormat(frequency, channels);
    if (frames < 0) {
        throw ArgumentOutOfRangeException(
            "An audio clip cannot be shorter than nothing. (Parameter 'frames')");
    }
    _frames = frames;
    _samples->size = size_t(frames) * size_t(channels);
    _samples->render = std::move(render);
}

const std::vector<float>& AudioClip::data() const {
    return _samples->Get();
}

std::function<const std::vector<float>&()> AudioClip::DataMaker() const {
    return [samples = _samples]() -> const std::vector<float>& { return samples->Get(); };
}

} // namespace Platform
