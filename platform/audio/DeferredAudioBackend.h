#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/audio/IAudioBackend.h"
#include "platform/engine/Ref.h"

#include <functional>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Platform {

// A back end that opens on a thread of its own, so that the game's first frames never wait for the sound
// device (opening one can take a good part of a window's start). Until it is open, the voices it is
// given are kept with their gain and pause, and the samples of their clips are made on that thread
// meanwhile; once open (seen at `Update`, once a frame) they start on it, those stopped before never.
// Opening that gives nothing leaves it silent. Main thread only, apart from the opening itself.
class DeferredAudioBackend final : public IAudioBackend {
public:
    using Opener = std::function<std::unique_ptr<IAudioBackend>()>;

    // Starts opening at once; `open` runs on another thread and may return null.
    explicit DeferredAudioBackend(Opener open);
    // Waits for the opening to finish.
    ~DeferredAudioBackend() override;
    DeferredAudioBackend(const DeferredAudioBackend&) = delete;
    DeferredAudioBackend& operator=(const DeferredAudioBackend&) = delete;

    // The opened back end's name; "opening" before, "null" when opening gave nothing.
    std::string name() const override;
    Voice Start(const AudioClip& clip, bool loop, float gain) override;
    void SetGain(Voice voice, float gain) override;
    void SetPaused(Voice voice, bool paused) override;
    void Stop(Voice voice) override;
    int VoiceCount() const override;
    int SoundingVoiceCount() const override;
    void Update() override;

    // Waits until the opening has finished and takes its result (tests, and anyone who must know).
    void WaitUntilOpen();
    bool open() const { return _adopted; }

private:
    struct Pending {
        Ref<const AudioClip> clip;
        bool loop;
        float gain;
        bool paused;
    };

    void Adopt();

    std::future<std::unique_ptr<IAudioBackend>> _opening;
    std::unique_ptr<IAudioBackend> _backend; // once adopted; null: silent
    bool _adopted = false;
    // Every voice handed out: the opened back end's voice (0 while pending, or when it could not start).
    std::map<Voice, Voice> _voices;
    std::map<Voice, Pending> _pending; // in the order they were started
    std::vector<std::future<void>> _rendering;
    Voice _lastVoice = 0;
};

} // namespace Platform
