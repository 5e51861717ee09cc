#pragma once

#include <cstdint>
#include <string>

namespace Platform {

class AudioClip;

// Where sound is heard. The playback clock (positions, ends of one-shots, pauses) belongs to the audio
// sources and runs on game time; a back end only renders voices and is told when to pause or stop them,
// so game behaviour is the same whatever the back end. Main thread only.
class IAudioBackend {
public:
    // Names one sounding voice; 0 names none (a back end that cannot sound a voice returns it).
    using Voice = uint64_t;

    virtual ~IAudioBackend() = default;

    // "null", or "sdl (<driver>)".
    virtual std::string name() const = 0;

    // Starts `clip` from its beginning at linear `gain` (0..1), once or looping.
    virtual Voice Start(const AudioClip& clip, bool loop, float gain) = 0;
    virtual void SetGain(Voice voice, float gain) = 0;
    virtual void SetPaused(Voice voice, bool paused) = 0;
    // Ends the voice; its handle means nothing afterwards. Unknown or ended voices are ignored.
    virtual void Stop(Voice voice) = 0;

    // Voices started and not yet stopped or ended, and of those the ones not paused (diagnostics, tests).
    virtual int VoiceCount() const = 0;
    virtual int SoundingVoiceCount() const = 0;

    // Once a frame, before the sources are brought up to date (a back end that opens late starts here).
    virtual void Update() {}
};

} // namespace Platform
