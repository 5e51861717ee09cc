/*
 * Turns the toggle's value changes into sounds, from the first enable that finds a toggle until
 * this component is destroyed; disabling it in between does not unsubscribe.
 */
#include "core/audio/ui/AudioToggle.h"

#include "core/audio/AudioDefaultResources.h"

namespace Core::Audio::UI {

void AudioToggle::PlayAudio(bool isOn) {
    Platform::AudioClip* clip = isOn ? toggleOffClip : toggleOnClip;
    if (clip == nullptr) {
        if (auto* defaults = AudioDefaultResources::Instance()) {
            clip = isOn ? defaults->toggleOffClip : defaults->toggleOnClip;
        }
    }
    _audioManager->Play(clip, AudioType::Sound, false);
}

void AudioToggle::OnEnable() {
    if (_changeToken) {
        return;
    }
    _toggle = GetComponent<Platform::Toggle>();
    if (_toggle) {
        // The callback holds a bare `this`, so OnDestroy has to remove it before the component
        // goes.
        _changeToken = _toggle->onValueChanged.Add([this](bool isOn) { PlayAudio(isOn); });
    }
}

void AudioToggle::OnDestroy() {
    if (Platform::Toggle* toggle = _toggle.Get()) {
        toggle->onValueChanged.Remove(_changeToken);
    }
}

} // namespace Core::Audio::UI
