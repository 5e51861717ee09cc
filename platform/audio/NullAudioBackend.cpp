/*
 * Records each started voice with its loop, gain and pause state and plays nothing; a voice stays
 * until Stop removes it, and calls for unknown voices change nothing.
 */
#include "platform/audio/NullAudioBackend.h"

#include <algorithm>

namespace Platform {

IAudioBackend::Voice NullAudioBackend::Start(const AudioClip& clip, bool loop, float gain) {
    // Incrementing first makes the first voice 1, which keeps 0 free to mean no voice.
    Voice voice = ++_lastVoice;
    _voices[voice] = VoiceState{&clip, loop, gain, false};
    return voice;
}

void NullAudioBackend::SetGain(Voice voice, float gain) {
    if (auto it = _voices.find(voice); it != _voices.end()) {
        it->second.gain = gain;
    }
}

void NullAudioBackend::SetPaused(Voice voice, bool paused) {
    if (auto it = _voices.find(voice); it != _voices.end()) {
        it->second.paused = paused;
    }
}

void NullAudioBackend::Stop(Voice voice) {
    _voices.erase(voice);
}

int NullAudioBackend::SoundingVoiceCount() const {
    return int(std::count_if(_voices.begin(), _voices.end(),
                             [](const auto& entry) { return !entry.second.paused; }));
}

} // namespace Platform
