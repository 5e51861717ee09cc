#include "platform/audio/AudioClip.h"

#include "platform/engine/Exceptions.h"

namespace Platform {

AudioClip::AudioClip(std::string name, int frequency, int channels, std::vector<float> data)
    : _name(std::move(name)), _frequency(frequency), _channels(channels), _data(std::move(data)) {
    if (frequency <= 0) {
        throw ArgumentOutOfRangeException(
            "An audio clip's frequency must be positive. (Parameter 'frequency')");
    }
    if (channels <= 0) {
        throw ArgumentOutOfRangeException("An audio clip needs at least one channel. (Parameter 'channels')");
    }
    _data.resize(_data.size() - _data.size() % size_t(channels));
}

} // namespace Platform
