/*
 * The clip is chosen afresh at each click, so a changed `buttonClip` or shared default is heard
 * from the next click on.
 */
#include "core/audio/ui/AudioButton.h"

#include "core/audio/AudioDefaultResources.h"

namespace Core::Audio::UI {

void AudioButton::PlayAudio() {
    Platform::AudioClip* clip = buttonClip;
    if (clip == nullptr) {
        if (auto* defaults = AudioDefaultResources::Instance()) {
            clip = defaults->buttonClip;
        }
    }
    _audioManager->Play(clip, AudioType::Sound, false);
}

} // namespace Core::Audio::UI
