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

void AudioButton::Awake() {
    _button = GetComponent<Platform::Button>();
    if (_button) {
        _clickToken = _button->onClick.Add([this] { PlayAudio(); });
    }
}

void AudioButton::OnDestroy() {
    if (Platform::Button* button = _button.Get()) {
        button->onClick.Remove(_clickToken);
    }
}

} // namespace Core::Audio::UI
