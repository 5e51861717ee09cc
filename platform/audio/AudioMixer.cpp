/*
 * Stores named decibel values and turns the one chosen as volume into a linear gain.
 * ExposeParameter creates entries; the other calls look up existing ones and return false for
 * unknown names. outputGain reads the current value each time, so a SetFloat shows at the next
 * query.
 */
#include "platform/audio/AudioMixer.h"

#include <cmath>

namespace Platform {

AudioMixer::AudioMixer(std::string name)
    : _name(std::move(name)), _master(std::make_unique<AudioMixerGroup>("Master", *this)) {}

void AudioMixer::ExposeParameter(std::string name, float defaultValue) {
    // Exposing a name again overwrites both its default and its current value.
    _parameters[std::move(name)] = Parameter{defaultValue, defaultValue};
}

bool AudioMixer::SetVolumeParameter(std::string_view name) {
    if (_parameters.find(name) == _parameters.end()) {
        return false;
    }
    _volumeParameter = std::string(name);
    return true;
}

bool AudioMixer::SetFloat(std::string_view name, float value) {
    auto it = _parameters.find(name);
    if (it == _parameters.end()) {
        return false;
    }
    it->second.value = value;
    return true;
}

bool AudioMixer::GetFloat(std::string_view name, float& value) const {
    auto it = _parameters.find(name);
    if (it == _parameters.end()) {
        return false;
    }
    value = it->second.value;
    return true;
}

bool AudioMixer::ClearFloat(std::string_view name) {
    auto it = _parameters.find(name);
    if (it == _parameters.end()) {
        return false;
    }
    it->second.value = it->second.defaultValue;
    return true;
}

float AudioMixer::outputGain() const {
    float decibels = 0;
    if (_volumeParameter.empty() || !GetFloat(_volumeParameter, decibels)) {
        return 1;
    }
    return DecibelsToGain(decibels);
}

float AudioMixer::DecibelsToGain(float decibels) {
    // The negated comparison also sends NaN to silence.
    if (!(decibels > SilenceDecibels)) {
        return 0;
    }
    // Amplitude scale: -20 dB gives 0.1 and 6 dB about 2.
    return std::pow(10.0f, decibels / 20.0f);
}

} // namespace Platform
