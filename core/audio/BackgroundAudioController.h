#pragma once

#include "core/audio/AudioManager.h"
#include "core/audio/AudioType.h"
#include "core/registry/ManagerReference.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

namespace Core::Audio {

// Keeps a music source of its own (outside the manager's players) in step with the Music mute switch:
// muting turns its volume down to 0, unmuting brings back the volume it had before. Subscribes to the
// manager's AudioMutedEvent when it wakes and unsubscribes when it is destroyed.
class BackgroundAudioController : public Platform::Component {
public:
    Platform::Ref<Platform::AudioSource> audioSource;
    float fadeInDuration = 0.5f;
    float fadeOutDuration = 0.5f;

    BackgroundAudioController() { SetReceivesUpdates(false); }

    void Awake() override;
    void OnDestroy() override;

    void OnAudioMuted(AudioType audioType, bool value);
    // Remembers the current volume, then goes to 0: at once, or over fadeOutDuration.
    void Mute(bool fade);
    // Goes back to the remembered volume: at once, or over fadeInDuration.
    void UnMute(bool fade);

private:
    void SetVolume(float volume, bool fade, float duration);
    Platform::Routine Fade(float target, float duration);

    ManagersSystem::ManagerReference<AudioManager> _audioManager;
    Platform::Ref<AudioManager> _subscribedTo;
    float _startVolume = 0;
    Platform::RoutineHandle _fade;
};

} // namespace Core::Audio
