#pragma once

#include "platform/audio/AudioMixerGroup.h"
#include "platform/engine/Object.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace Platform {

// A mixer with one output group ("Master") and named exposed parameters in decibels. One of them may be
// the group's volume: sources routed to the group are scaled by it (0 dB = unchanged, -80 dB or less =
// silent). Parameter changes reach playing sources within the frame. Main thread only.
class AudioMixer : public Object {
public:
    static constexpr float SilenceDecibels = -80;

    explicit AudioMixer(std::string name);

    const std::string& name() const { return _name; }
    AudioMixerGroup* outputAudioMixerGroup() const { return _master.get(); }

    // Declares a parameter with the value it has until set (and after ClearFloat).
    void ExposeParameter(std::string name, float defaultValue);
    // Makes an exposed parameter the output group's volume; false when no such parameter is exposed.
    bool SetVolumeParameter(std::string_view name);
    const std::string& volumeParameter() const { return _volumeParameter; }

    // False (and nothing changes) when the parameter is not exposed.
    bool SetFloat(std::string_view name, float value);
    bool GetFloat(std::string_view name, float& value) const;
    // Returns the parameter to its default value.
    bool ClearFloat(std::string_view name);

    // The output group's linear gain from its volume parameter; 1 without one.
    float outputGain() const;
    static float DecibelsToGain(float decibels);

private:
    struct Parameter {
        float defaultValue;
        float value;
    };

    std::string _name;
    std::unique_ptr<AudioMixerGroup> _master;
    std::map<std::string, Parameter, std::less<>> _parameters;
    std::string _volumeParameter;
};

} // namespace Platform
