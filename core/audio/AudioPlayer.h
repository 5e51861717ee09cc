#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

namespace Core::Audio {

// One playback of the audio manager, on a copy of its player template (an object with an AudioSource
// and this component). A one-shot completes when its clip's length has passed; a loop lives until
// stopped. OnComplete tells the manager to drop and destroy the player.
class AudioPlayer : public Platform::Component {
public:
    AudioPlayer();

    // Raised by Complete().
    Platform::Event<> OnComplete;

    // Plays the clip once through the mixer's output group and completes after the clip's length in
    // game time. A null mixer or clip is a null-reference error to the caller.
    void Play(Platform::AudioClip* audioClip, Platform::AudioMixer* audioMixer);
    // Plays the clip looping through the mixer's output group, with no end of its own.
    void PlayLoop(Platform::AudioClip* audioClip, Platform::AudioMixer* audioMixer);
    void Pause();
    void Unpause();
    void SetVolume(float volume);
    // The same as Complete().
    void Stop();
    // Pauses the source, clears its clip and output group, sets its volume to 1, then raises OnComplete.
    void Complete();

    // The audio source on the same object, found when the player wakes.
    Platform::AudioSource* audioSource() const { return _audioSource.Get(); }

    void Awake() override;

private:
    Platform::Routine CompleteAfter(float seconds);

    Platform::Ref<Platform::AudioSource> _audioSource;
    Platform::RoutineHandle _timer;
};

} // namespace Core::Audio
