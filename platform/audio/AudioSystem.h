#pragma once

#include "platform/audio/AudioSource.h"
#include "platform/audio/IAudioBackend.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Ref.h"

#include <memory>
#include <vector>

namespace Platform {

enum class AudioOutput {
    Null, // silent: headless runs, simulations and tests
    Sdl,  // the sound device through SDL_mixer
    // The same, opened on a thread of its own while the game starts (DeferredAudioBackend): what a
    // window plays through. Voices started before the device is open sound once it is.
    SdlInBackground,
};

// The engine's audio output: the back end that sources send their voices to. Once per frame, at the
// end of the frame, it ends the voices of finished sounds and applies volume and mixer changes.
class AudioSystem final : public EngineSystem {
public:
    explicit AudioSystem(std::unique_ptr<IAudioBackend> backend);

    // Adds the audio system to `engine` and registers the audio asset loaders. Sdl opens the sound
    // device, or SDL's "dummy" driver when there is none; when SDL cannot start at all it logs a warning
    // and plays silently on the null back end, so audio never stops the game.
    static AudioSystem& Install(Engine& engine, AudioOutput output);

    // The running engine's audio system, or null (no engine, or none installed).
    static AudioSystem* Current();

    IAudioBackend& backend() { return *_backend; }

    // Sources report here when they start a voice.
    void Track(AudioSource& source);

    void OnEndOfFrame() override;

private:
    std::unique_ptr<IAudioBackend> _backend;
    std::vector<Ref<AudioSource>> _sources;
};

} // namespace Platform
