/*
 * Creates one player object per playback and files it by audio type, so the mute, pause and volume
 * calls can reach the players still alive. Play wires the player's completion to
 * RemoveAudioPlayer, which unlists and destroys it. Mute flags are read from the preferences in
 * Awake and consulted by Play, Unpause and Vibrate, so Awake has to run before those calls for
 * saved switches to count.
 */
#include "core/audio/AudioManager.h"

#include "core/audio/AudioDefaultResources.h"
#include "core/audio/Vibration.h"
#include "core/registry/ManagersHolder.h"
#include "platform/audio/AudioSource.h"
#include "platform/device/Handheld.h"
#include "platform/engine/Exceptions.h"
#include "platform/engine/GameObject.h"
#include "platform/storage/Preferences.h"

namespace Core::Audio {

using Platform::Preferences;

AudioManager::AudioManager() {
    SetReceivesUpdates(false);
}

void AudioManager::Awake() {
    for (AudioType type : AllAudioTypes) {
        _audioMute[type] = Preferences::GetInt(AudioTypeName(type), 0) != 0;
    }
    ManagersSystem::ManagersHolder::AddManager(*this);
}

void AudioManager::Play(Platform::AudioClip* audioClip, AudioType audioType, bool loop) {
    bool muted = false;
    if (auto flag = _audioMute.find(audioType); flag != _audioMute.end()) {
        muted = flag->second;
        if (muted && !loop) {
            return;
        }
    }
    // The list is created before the template check, so it exists from here on even when a check
    // below throws; a muted one-shot has returned earlier and creates none.
    auto& players = _pool[audioType];
    if (audioPlayerPrefab == nullptr) {
        throw Platform::ArgumentException("The Object you want to instantiate is null.");
    }
    AudioPlayer* copy = Platform::Instantiate<AudioPlayer>(*audioPlayerPrefab, &transform());
    if (copy == nullptr) {
        throw Platform::NullReferenceException("The audio player template has no AudioPlayer.");
    }
    players.emplace_back(copy);
    // The handler holds a Ref rather than the raw pointer, so a player destroyed in the meantime
    // reads as null instead of dangling.
    Platform::Ref<AudioPlayer> player(copy);
    copy->OnComplete.Add([this, audioType, player] { RemoveAudioPlayer(audioType, player.Get()); });
    if (loop) {
        copy->PlayLoop(audioClip, GetMixer(audioType));
        if (muted) {
            // The loop is started first and then paused; Unpause can resume it later because the
            // player is already listed.
            Platform::Ref<Platform::AudioSource>(copy->GetComponent<Platform::AudioSource>())->Pause();
        }
    } else {
        copy->Play(audioClip, GetMixer(audioType));
    }
}

void AudioManager::Mute(AudioType audioType, bool muted) {
    Preferences::SetInt(AudioTypeName(audioType), muted ? 1 : 0);
    AudioMutedEvent.Invoke(audioType, muted);
    Preferences::Save();
    // The flag must change before Unpause runs, because Unpause returns early while the type still
    // counts as muted.
    _audioMute[audioType] = muted;
    // Pause and Unpause throw for a type without a list, so a switch changed before that type's
    // first playback skips them.
    if (_pool.contains(audioType)) {
        if (muted) {
            Pause(audioType);
        } else {
            Unpause(audioType);
        }
    }
}

bool AudioManager::IsMuted(AudioType audioType) {
    return _audioMute[audioType];
}

namespace {

template <class Pool>
auto& ListOf(Pool& pool, AudioType audioType) {
    // Uses find since operator[] would add an empty list, and HasPlayerList would then report a
    // playback that did not happen.
    auto it = pool.find(audioType);
    if (it == pool.end()) {
        throw Platform::NotFoundException("The given key '" + AudioTypeName(audioType) +
                                          "' was not present in the dictionary.");
    }
    return it->second;
}

} // namespace

void AudioManager::Pause(AudioType audioType) {
    for (const auto& player : ListOf(_pool, audioType)) {
        if (AudioPlayer* live = player.Get()) {
            live->Pause();
        }
    }
}

void AudioManager::Unpause(AudioType audioType) {
    auto& players = ListOf(_pool, audioType);
    if (IsMuted(audioType)) {
        return;
    }
    for (const auto& player : players) {
        if (AudioPlayer* live = player.Get()) {
            live->Unpause();
        }
    }
}

void AudioManager::SetVolume(float volume) {
    for (auto& [type, players] : _pool) {
        for (const auto& player : players) {
            if (AudioPlayer* live = player.Get()) {
                live->SetVolume(volume);
            }
        }
    }
}

void AudioManager::Vibrate(bool shortVibro) {
    if (IsMuted(AudioType::Vibro)) {
        return;
    }
    if (shortVibro) {
        Vibration::Vibrate(ShortVibrationMilliseconds);
    } else {
        Platform::Handheld::Vibrate();
    }
}

void AudioManager::RemoveAudioPlayer(AudioType audioType, AudioPlayer* audioPlayer) {
    auto it = _pool.find(audioType);
    if (it == _pool.end()) {
        return;
    }
    // Entries whose players are already gone go too.
    std::erase_if(it->second, [&](const Platform::Ref<AudioPlayer>& player) {
        return player.Get() == nullptr || player.Get() == audioPlayer;
    });
    if (audioPlayer != nullptr) {
        // Destroys the whole object, not just the component, since Play made a full copy of the
        // template.
        Platform::Object::Destroy(audioPlayer->gameObject());
    }
}

Platform::AudioMixer* AudioManager::GetMixer(AudioType audioType) {
    AudioDefaultResources* resources = AudioDefaultResources::Instance();
    // Missing shared data is an error here, but a null mixer field passes through and makes the
    // player throw instead.
    if (resources == nullptr) {
        throw Platform::NullReferenceException();
    }
    return audioType == AudioType::Music ? resources->backgroundMixer : resources->fxMixer;
}

std::vector<AudioPlayer*> AudioManager::Players(AudioType audioType) const {
    std::vector<AudioPlayer*> live;
    if (auto it = _pool.find(audioType); it != _pool.end()) {
        for (const auto& player : it->second) {
            if (AudioPlayer* found = player.Get()) {
                live.push_back(found);
            }
        }
    }
    return live;
}

} // namespace Core::Audio
