/*
 * Follows the manager's Music mute flag with the volume of a separate audio source. Awake
 * subscribes and applies the current flag; later changes arrive through OnAudioMuted. Mute and
 * UnMute meet in SetVolume, which jumps or starts a fade, and _startVolume carries the level from
 * one to the other.
 */
#include "core/audio/BackgroundAudioController.h"

#include "platform/engine/Awaiters.h"
#include "platform/engine/Time.h"

#include <algorithm>

namespace Core::Audio {

void BackgroundAudioController::Awake() {
    AudioManager& manager = _audioManager.Value();
    manager.AudioMutedEvent.Add(this, &BackgroundAudioController::OnAudioMuted);
    _subscribedTo = &manager;
    // Must be read before UnMute below, which would otherwise set the volume to the field's
    // initial 0.
    _startVolume = audioSource->volume();
    if (manager.IsMuted(AudioType::Music)) {
        Mute(false);
    } else {
        UnMute(false);
    }
}

void BackgroundAudioController::OnDestroy() {
    if (AudioManager* manager = _subscribedTo.Get()) {
        manager->AudioMutedEvent.Remove(this, &BackgroundAudioController::OnAudioMuted);
    }
}

void BackgroundAudioController::OnAudioMuted(AudioType audioType, bool value) {
    if (audioType != AudioType::Music) {
        return;
    }
    // The event's own value is used because IsMuted still returns the old flag at this point.
    if (value) {
        Mute(false);
    } else {
        UnMute(false);
    }
}

void BackgroundAudioController::Mute(bool fade) {
    _startVolume = audioSource->volume();
    SetVolume(0, fade, fadeOutDuration);
}

void BackgroundAudioController::UnMute(bool fade) {
    SetVolume(_startVolume, fade, fadeInDuration);
}

void BackgroundAudioController::SetVolume(float volume, bool fade, float duration) {
    // A fade under way is replaced, never left to fight the new target.
    if (_fade.IsRunning()) {
        StopCoroutine(_fade);
    }
    _fade = {};
    if (fade && duration > 0) {
        _fade = StartCoroutine(Fade(volume, duration));
    } else {
        audioSource->SetVolume(volume);
    }
}

// Eases out (quadratic), the project's default ease.
Platform::Routine BackgroundAudioController::Fade(float target, float duration) {
    float from = audioSource->volume();
    float elapsed = 0;
    while (elapsed < duration) {
        co_await Platform::NextFrame();
        elapsed += Platform::Time::deltaTime();
        float t = std::min(elapsed / duration, 1.0f);
        // Halfway through, t is 0.5 and eased is 0.75, so a fade from 0 to 0.8 stands at 0.6.
        float eased = 1 - (1 - t) * (1 - t);
        audioSource->SetVolume(from + (target - from) * eased);
    }
}

} // namespace Core::Audio
