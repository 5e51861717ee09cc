/*
 * Plays clips on SDL_mixer channels after converting their float samples to the format the mixer
 * reports. Start first drops what has ended, then finds or makes the clip's chunk, takes a free
 * channel and records the new voice. `_voices` maps a voice to its channel and `_channelVoice`
 * maps the channel back; a voice counts as live only while both agree and the mixer still plays
 * the channel. Converted samples must outlive any channel playing them, which decides when chunks
 * are freed.
 */
#include "platform/audio/SdlAudioBackend.h"

#include "platform/audio/AudioClip.h"
#include "platform/engine/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace Platform {
namespace {

// These values are what the mixer is asked for; clips are converted to what Mix_QuerySpec reports
// after opening. 1024 frames at 44100 Hz are about 23 ms of sound per buffer.
constexpr int DeviceFrequency = 44100;
constexpr int DeviceChannels = 2;
constexpr int BufferFrames = 1024;

// Starts SDL audio and opens the mixer on the current driver; the error when it fails, with SDL
// shut down again.
std::string OpenDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return SDL_GetError();
    }
    if (Mix_OpenAudio(DeviceFrequency, AUDIO_S16SYS, DeviceChannels, BufferFrames) != 0) {
        std::string error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        // An empty string means success to the caller, so a failure without error text needs words
        // of its own.
        return error.empty() ? "the mixer could not open the device" : error;
    }
    return {};
}

int ToMixVolume(float gain) {
    // MIX_MAX_VOLUME is 128, so a gain of 0.5 gives 64, and a gain of 1.7 is clamped to 1 and
    // gives 128.
    return int(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

} // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open() {
    std::string error = OpenDevice();
    if (!error.empty()) {
        Log::Warning("Audio: no sound device ({}); using SDL's dummy audio driver.", error);
        // Overrides SDL_AUDIODRIVER for this one attempt only; a later open tries the device again.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        std::string dummyError = OpenDevice();
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        if (!dummyError.empty()) {
            Log::Warning("Audio: SDL audio is unavailable ({}); playing silently.", dummyError);
            return nullptr;
        }
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    // From here the object owns the open mixer, so returning null below runs its destructor, which
    // closes the mixer and SDL audio again.
    auto backend =
        std::unique_ptr<SdlAudioBackend>(new SdlAudioBackend(driver != nullptr ? driver : "unknown"));
    if (Mix_QuerySpec(&backend->_frequency, &backend->_format, &backend->_deviceChannels) == 0) {
        Log::Warning("Audio: the mixer reports no device format ({}); playing silently.", Mix_GetError());
        return nullptr;
    }
    // The channel count must match the size of `_channelVoice`, which is indexed by channel
    // number.
    Mix_AllocateChannels(Channels);
    return backend;
}

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::OpenOnSdlThread() {
    std::unique_ptr<SdlAudioBackend> opened;
    SDL_Thread* thread = SDL_CreateThread(
        [](void* data) -> int {
            *static_cast<std::unique_ptr<SdlAudioBackend>*>(data) = Open();
            return 0;
        },
        "tolvane-audio-open", &opened);
    if (thread == nullptr) {
        return Open();
    }
    // The thread writes into the local `opened`, so this function must not return before the
    // thread has ended.
    SDL_WaitThread(thread, nullptr);
    return opened;
}

SdlAudioBackend::SdlAudioBackend(std::string driver) : _driver(std::move(driver)) {}

SdlAudioBackend::~SdlAudioBackend() {
    // Channels are halted before their chunks are freed. The sample buffers belong to the entries
    // in `_chunks`, not to the mixer, and go only after this body, when the mixer is closed.
    Mix_HaltChannel(-1);
    for (auto& [key, entry] : _chunks) {
        Mix_FreeChunk(entry.chunk);
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Converts a clip on its first use and returns the stored chunk afterwards. A failure returns null
// and stores nothing, so the next Start of that clip tries again.
Mix_Chunk* SdlAudioBackend::ChunkFor(const AudioClip& clip) {
    if (auto it = _chunks.find(clip.InstanceId()); it != _chunks.end()) {
        return it->second.chunk;
    }
    const auto& data = clip.data();
    if (data.empty()) {
        return nullptr;
    }
    SDL_AudioCVT convert;
    if (SDL_BuildAudioCVT(&convert, AUDIO_F32SYS, uint8_t(std::min(clip.channels(), 8)), clip.frequency(),
                          _format, uint8_t(_deviceChannels), _frequency) < 0) {
        Log::Warning("Audio: clip '{}' cannot be converted for the device ({}).", clip.name(),
                     SDL_GetError());
        return nullptr;
    }
    Chunk entry;
    entry.clip = &clip;
    convert.len = int(data.size() * sizeof(float));
    // SDL converts in place, so the buffer must hold the largest intermediate size, not just the
    // input. For example, 1000 stereo float frames are 8000 bytes going in, and 4000 coming out as
    // 16-bit stereo at the same rate.
    entry.samples.resize(size_t(convert.len) * size_t(convert.len_mult));
    std::memcpy(entry.samples.data(), data.data(), size_t(convert.len));
    convert.buf = entry.samples.data();
    if (convert.needed != 0 && SDL_ConvertAudio(&convert) != 0) {
        Log::Warning("Audio: clip '{}' cannot be converted for the device ({}).", clip.name(),
                     SDL_GetError());
        return nullptr;
    }
    // When no conversion is needed the copied bytes are used as they are, and their length is the
    // input length.
    size_t converted = convert.needed != 0 ? size_t(convert.len_cvt) : size_t(convert.len);
    entry.samples.resize(converted);
    // The chunk only points at the samples, so they are trimmed first and not resized again.
    // Moving the entry into the map keeps the vector's buffer, and with it this pointer.
    entry.chunk = Mix_QuickLoad_RAW(entry.samples.data(), uint32_t(entry.samples.size()));
    if (entry.chunk == nullptr) {
        Log::Warning("Audio: clip '{}' cannot be loaded into the mixer ({}).", clip.name(), Mix_GetError());
        return nullptr;
    }
    Mix_Chunk* chunk = entry.chunk;
    _chunks.emplace(clip.InstanceId(), std::move(entry));
    return chunk;
}

IAudioBackend::Voice SdlAudioBackend::Start(const AudioClip& clip, bool loop, float gain) {
    Collect();
    Mix_Chunk* chunk = ChunkFor(clip);
    if (chunk == nullptr) {
        return 0;
    }
    int channel = Mix_GroupAvailable(-1);
    if (channel < 0) {
        if (!_warnedBusy) {
            Log::Warning("Audio: all {} mixer channels are busy; a sound is not heard.", Channels);
            _warnedBusy = true;
        }
        return 0;
    }
    // The volume goes first, so the first mixed samples are already at it.
    Mix_Volume(channel, ToMixVolume(gain));
    // A loop count of -1 repeats until halted; 0 plays the clip once.
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
        Log::Warning("Audio: clip '{}' cannot be played ({}).", clip.name(), Mix_GetError());
        return 0;
    }
    Voice voice = ++_lastVoice;
    // A voice can end between Collect and the channel search, because the mixer plays on its own
    // thread, so the channel may still name an old voice here.
    if (Voice previous = _channelVoice[size_t(channel)]; previous != 0) {
        _voices.erase(previous); // it had ended; its channel is taken over
    }
    _channelVoice[size_t(channel)] = voice;
    _voices[voice] = VoiceEntry{channel, clip.InstanceId()};
    return voice;
}

int SdlAudioBackend::ChannelOf(Voice voice) const {
    auto it = _voices.find(voice);
    if (it == _voices.end()) {
        return -1;
    }
    int channel = it->second.channel;
    // Mix_Playing also counts a paused channel as playing, so a paused voice keeps its channel and
    // can be resumed.
    return _channelVoice[size_t(channel)] == voice && Mix_Playing(channel) != 0 ? channel : -1;
}

void SdlAudioBackend::SetGain(Voice voice, float gain) {
    if (int channel = ChannelOf(voice); channel >= 0) {
        Mix_Volume(channel, ToMixVolume(gain));
    }
}

void SdlAudioBackend::SetPaused(Voice voice, bool paused) {
    if (int channel = ChannelOf(voice); channel >= 0) {
        if (paused) {
            Mix_Pause(channel);
        } else {
            Mix_Resume(channel);
        }
    }
}

void SdlAudioBackend::Stop(Voice voice) {
    if (int channel = ChannelOf(voice); channel >= 0) {
        Mix_HaltChannel(channel);
        _channelVoice[size_t(channel)] = 0;
    }
    _voices.erase(voice);
}

int SdlAudioBackend::VoiceCount() const {
    // Voices that have ended stay in `_voices` until Stop or the next Start, so the map's size
    // would count too many.
    return int(std::count_if(_voices.begin(), _voices.end(),
                             [&](const auto& entry) { return ChannelOf(entry.first) >= 0; }));
}

int SdlAudioBackend::SoundingVoiceCount() const {
    return int(std::count_if(_voices.begin(), _voices.end(), [&](const auto& entry) {
        int channel = ChannelOf(entry.first);
        return channel >= 0 && Mix_Paused(channel) == 0;
    }));
}

void SdlAudioBackend::Collect() {
    // Voices go first, because the chunk pass below looks in `_voices` to see whether a chunk is
    // still in use.
    std::erase_if(_voices, [&](const auto& entry) {
        int channel = entry.second.channel;
        bool ended = _channelVoice[size_t(channel)] != entry.first || Mix_Playing(channel) == 0;
        if (ended && _channelVoice[size_t(channel)] == entry.first) {
            _channelVoice[size_t(channel)] = 0;
        }
        return ended;
    });
    std::erase_if(_chunks, [&](auto& entry) {
        if (entry.second.clip.Get() != nullptr) {
            return false;
        }
        // A clip can be destroyed while a voice still plays its converted samples; the chunk is
        // then kept until a later Collect finds no such voice.
        bool heard = std::any_of(_voices.begin(), _voices.end(),
                                 [&](const auto& voice) { return voice.second.chunk == entry.first; });
        if (!heard) {
            Mix_FreeChunk(entry.second.chunk);
        }
        return !heard;
    });
}

} // namespace Platform
