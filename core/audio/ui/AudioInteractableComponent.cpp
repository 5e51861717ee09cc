/*
 * Turns a press into a sound: the clip is picked at each press, the component's own before the
 * shared default, and handed to the audio manager.
 */
#include "core/audio/ui/AudioInteractableComponent.h"

#include "core/audio/AudioDefaultResources.h"

namespace Core::Audio::UI {

void AudioInteractableComponent::PlayAudio() {
    Platform::AudioClip* clip = buttonClip;
    if (clip == nullptr) {
        if (auto* defaults = AudioDefaultResources::Instance()) {
            clip = defaults->buttonClip;
        }
    }
    // The clip is still null here when neither source supplies one.
    _audioManager->Play(clip, AudioType::Sound, false);
}

void AudioInteractableComponent::OnPointerDown(Platform::PointerEventData&) {
    PlayAudio();
}

void AudioInteractableComponent::OnPointerUp(Platform::PointerEventData&) {}

} // namespace Core::Audio::UI
