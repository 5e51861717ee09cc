#pragma once

#include "platform/audio/IAudioBackend.h"

#include <unordered_map>

namespace Platform {

// Silent output for headless runs and tests. It keeps the voices it is given, so tests can see what
// would be heard; the sources' game-time clock decides when each one ends.
class NullAudioBackend final : public IAudioBackend {
public:
    struct VoiceState {
        const AudioClip* clip;
        bool loop;
        float gain;
        bool paused;
    };

    std::string name() const override { return "null"; }
    Voice Start(const AudioClip& clip, bool loop, float gain) override;
    void SetGain(Voice voice, float gain) override;
    void SetPaused(Voice voice, bool paused) override;
    void Stop(Voice voice) override;
    int VoiceCount() const override { return int(_voices.size()); }
    int SoundingVoiceCount() const override;

    // Every voice started and not yet stopped.
    const std::unordered_map<Voice, VoiceState>& voices() const { return _voices; }

private:
    std::unordered_map<Voice, VoiceState> _voices;
    Voice _lastVoice = 0;
};

} // namespace Platform
