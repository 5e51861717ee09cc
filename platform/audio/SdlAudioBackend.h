#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/audio/IAudioBackend.h"
#include "platform/engine/Ref.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct Mix_Chunk;

namespace Platform {

// Sound through SDL_mixer: each voice is a mixer channel playing the clip converted once to the
// device's format. Pitch is not rendered (voices sound at pitch 1; the playback clock still honours it).
// SDL and SDL_mixer stay behind this class: nothing else includes their headers.
class SdlAudioBackend final : public IAudioBackend {
public:
    static constexpr int Channels = 32;

    // Opens the sound device. With no usable device it retries on SDL's "dummy" driver (logged as a
    // warning); returns null, with a warning saying why, when SDL audio cannot start at all.
    static std::unique_ptr<SdlAudioBackend> Open();
    // Open, from any thread: it runs on a thread SDL makes, so that what SDL keeps per thread (its error
    // text) is freed with it.
    static std::unique_ptr<SdlAudioBackend> OpenOnSdlThread();
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    std::string name() const override { return "sdl (" + _driver + ")"; }
    const std::string& driver() const { return _driver; }
    Voice Start(const AudioClip& clip, bool loop, float gain) override;
    void SetGain(Voice voice, float gain) override;
    void SetPaused(Voice voice, bool paused) override;
    void Stop(Voice voice) override;
    int VoiceCount() const override;
    int SoundingVoiceCount() const override;

private:
    struct Chunk {
        Ref<const AudioClip> clip;
        std::vector<uint8_t> samples; // in the device format; the chunk points into it
        Mix_Chunk* chunk = nullptr;
    };
    struct VoiceEntry {
        int channel;
        uint64_t chunk; // key in _chunks
    };

    explicit SdlAudioBackend(std::string driver);
    Mix_Chunk* ChunkFor(const AudioClip& clip);
    // The channel of a voice that is still sounding, or -1.
    int ChannelOf(Voice voice) const;
    // Forgets ended voices and frees the converted data of clips that are gone and no longer heard.
    void Collect();

    std::string _driver;
    int _frequency = 0;
    uint16_t _format = 0;
    int _deviceChannels = 0;
    // Converted clips by instance id (ids are never reused, so a dead clip's entry is never mistaken).
    std::unordered_map<uint64_t, Chunk> _chunks;
    std::unordered_map<Voice, VoiceEntry> _voices;
    std::vector<Voice> _channelVoice = std::vector<Voice>(Channels, 0);
    Voice _lastVoice = 0;
    bool _warnedBusy = false;
};

} // namespace Platform
