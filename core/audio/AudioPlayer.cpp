/*
 * Drives one audio source for a single playback and announces its end. Play starts a timer for the
 * clip's length, and that timer or an outside Stop leads to Complete, which resets the source and
 * raises OnComplete. PlayLoop sets no timer, so a loop ends through Stop or Complete. Awake must
 * run first, because the playback calls use the source it finds.
 */
#include "core/audio/AudioPlayer.h"

#include "platform/engine/Awaiters.h"
#include "platform/engine/Exceptions.h"
#include "platform/engine/GameObject.h"

namespace Core::Audio {
namespace {

Platform::AudioMixerGroup* OutputOf(Platform::AudioMixer* mixer) {
    if (mixer == nullptr) {
        throw Platform::NullReferenceException();
    }
    return mixer->outputAudioMixerGroup();
}

} // namespace

AudioPlayer::AudioPlayer() {
    SetReceivesUpdates(false);
}

void AudioPlayer::Awake() {
    _audioSource = GetComponent<Platform::AudioSource>();
}

void AudioPlayer::Play(Platform::AudioClip* audioClip, Platform::AudioMixer* audioMixer) {
    _audioSource->SetOutputAudioMixerGroup(OutputOf(audioMixer));
    _audioSource->PlayOneShot(audioClip);
    // Checked before length() is read; no timer has been started when this throws, so the player
    // does not complete on its own.
    if (audioClip == nullptr) {
        throw Platform::NullReferenceException();
    }
    _timer = StartCoroutine(CompleteAfter(audioClip->length()));
}

void AudioPlayer::PlayLoop(Platform::AudioClip* audioClip, Platform::AudioMixer* audioMixer) {
    _audioSource->SetClip(audioClip);
    _audioSource->SetOutputAudioMixerGroup(OutputOf(audioMixer));
    _audioSource->SetLoop(true);
    _audioSource->Play();
}

Platform::Routine AudioPlayer::CompleteAfter(float seconds) {
    co_await Platform::WaitForSeconds(seconds);
    Complete();
}

void AudioPlayer::Pause() {
    _audioSource->Pause();
}

void AudioPlayer::Unpause() {
    _audioSource->UnPause();
}

void AudioPlayer::SetVolume(float volume) {
    _audioSource->SetVolume(volume);
}

void AudioPlayer::Stop() {
    Complete();
}

void AudioPlayer::Complete() {
    // A player stopped early must not complete a second time when its timer runs out.
    if (_timer.IsRunning()) {
        StopCoroutine(_timer);
    }
    _timer = {};
    _audioSource->Pause();
    _audioSource->SetClip(nullptr);
    _audioSource->SetOutputAudioMixerGroup(nullptr);
    _audioSource->SetVolume(1);
    // Raised last because the manager's handler destroys this player's object.
    OnComplete.Invoke();
}

} // namespace Core::Audio
