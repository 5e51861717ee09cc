#pragma once

#include "platform/engine/Object.h"

#include <string>

namespace Platform {

class AudioMixer;

// A bus of a mixer that sources send their output to. Owned by its mixer.
class AudioMixerGroup : public Object {
public:
    AudioMixerGroup(std::string name, AudioMixer& mixer) : _name(std::move(name)), _mixer(mixer) {}

    const std::string& name() const { return _name; }
    AudioMixer& audioMixer() const { return _mixer; }

private:
    std::string _name;
    AudioMixer& _mixer;
};

} // namespace Platform
