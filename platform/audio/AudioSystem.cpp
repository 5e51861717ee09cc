/*
 * Connects the engine to a sound backend and keeps sources in step with it. Install registers the
 * asset loaders, picks the backend and adds the system to the engine, where sources find it
 * through Current. A source enters the list through Track when it starts a voice, and leaves at
 * the end of a frame in which it reports none.
 */
#include "platform/audio/AudioSystem.h"

#include "platform/audio/AudioAssetLoaders.h"
#include "platform/audio/DeferredAudioBackend.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/audio/SdlAudioBackend.h"
#include "platform/engine/Log.h"

namespace Platform {

AudioSystem::AudioSystem(std::unique_ptr<IAudioBackend> backend)
    : _backend(backend ? std::move(backend) : std::make_unique<NullAudioBackend>()) {}

AudioSystem& AudioSystem::Install(Engine& engine, AudioOutput output) {
    AudioAssetLoaders::Register();
    std::unique_ptr<IAudioBackend> backend;
    if (output == AudioOutput::Sdl) {
        backend = SdlAudioBackend::Open();
    } else if (output == AudioOutput::SdlInBackground) {
        // The device opens beside the game's start; its name is logged once it is open.
        return engine.AddSystem<AudioSystem>(std::make_unique<DeferredAudioBackend>(
            []() -> std::unique_ptr<IAudioBackend> { return SdlAudioBackend::OpenOnSdlThread(); }));
    }
    // Covers both the Null choice and a device that did not open, so `backend` can be dereferenced
    // below.
    if (!backend) {
        backend = std::make_unique<NullAudioBackend>();
    }
    Log::Info("Audio output: {}", backend->name());
    return engine.AddSystem<AudioSystem>(std::move(backend));
}

AudioSystem* AudioSystem::Current() {
    return Engine::HasCurrent() ? Engine::Current().GetSystem<AudioSystem>() : nullptr;
}

void AudioSystem::Track(AudioSource& source) {
    _sources.emplace_back(&source);
}

void AudioSystem::OnEndOfFrame() {
    _backend->Update();
    std::erase_if(_sources, [&](const Ref<AudioSource>& source) {
        AudioSource* live = source.Get();
        return live == nullptr || !live->SyncOutput(*_backend);
    });
}

} // namespace Platform
