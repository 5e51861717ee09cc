/*
 * Connects two toggles to the audio manager's persisted mute switches. A toggle that is on means
 * not muted, so values are negated both when shown in Start and when written by the handlers.
 * Either toggle may be absent.
 */
#include "core/audio/SettingsWindow.h"

namespace UI::Windows {

using Core::Audio::AudioType;

void SettingsWindow::OnSoundChanged(bool value) {
    _audioManager->Mute(AudioType::Sound, !value);
    _audioManager->Mute(AudioType::Music, !value);
}

void SettingsWindow::OnVibroChanged(bool value) {
    _audioManager->Mute(AudioType::Vibro, !value);
}

void SettingsWindow::Start() {
    if (soundToggle) {
        soundToggle->SetIsOn(!_audioManager->IsMuted(AudioType::Music));
    }
    if (vibroToggle) {
        vibroToggle->SetIsOn(!_audioManager->IsMuted(AudioType::Vibro));
    }
    if (soundToggle) {
        _soundToken = soundToggle->onValueChanged.Add([this](bool value) { OnSoundChanged(value); });
    }
    if (vibroToggle) {
        _vibroToken = vibroToggle->onValueChanged.Add([this](bool value) { OnVibroChanged(value); });
    }
}

void SettingsWindow::OnDestroy() {
    // The handlers capture this window, so they must be removed before it goes; a toggle already
    // gone is skipped.
    if (Platform::Toggle* toggle = soundToggle.Get()) {
        toggle->onValueChanged.Remove(_soundToken);
    }
    if (Platform::Toggle* toggle = vibroToggle.Get()) {
        toggle->onValueChanged.Remove(_vibroToken);
    }
}

} // namespace UI::Windows
