#pragma once

#include "core/audio/AudioPlayer.h"
#include "core/audio/AudioType.h"
#include "core/registry/IManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Template.h"

#include <map>
#include <vector>

namespace Core::Audio {

// Plays every sound effect and music track of the game and triggers short vibrations. Each playback
// is a fresh copy of `audioPlayerPrefab` under the manager's object; the live players are listed by type
// so that muting a type pauses them. The three mute switches are persisted in the preferences under
// the types' names (1 = muted). Registers itself in the manager registry when it wakes; it lives on an
// object that survives scene loads. Main thread only.
class AudioManager : public Platform::Component, public ManagersSystem::IManager {
public:
    static constexpr int64_t ShortVibrationMilliseconds = 50;

    // Designer data: the player template (an object with an AudioSource and an AudioPlayer).
    const Platform::Template* audioPlayerPrefab = nullptr;

    // Raised by Mute with the type and its new flag, before the flag changes: IsMuted still returns the
    // old one during the event.
    Platform::Event<AudioType, bool> AudioMutedEvent;

    AudioManager();

    // One playback. A muted sound effect (loop false) makes no player at all; a muted loop starts
    // paused, so that unmuting its type resumes it.
    void Play(Platform::AudioClip* audioClip, AudioType audioType, bool loop);
    // Writes the preference, raises AudioMutedEvent, saves the preferences, sets the flag, then pauses
    // (muted) or resumes (unmuted) the type's live players.
    void Mute(AudioType audioType, bool muted);
    // A type never seen before is entered as not muted.
    bool IsMuted(AudioType audioType);
    // Pause or resume every live player of the type; Unpause does nothing while the type is muted. The
    // type must already have a player list (a not-found error otherwise).
    void Pause(AudioType audioType);
    void Unpause(AudioType audioType);
    void SetVolume(float volume);
    // Nothing when Vibro is muted; otherwise 50 ms through Vibration (shortVibro) or the device's default
    // vibration.
    void Vibrate(bool shortVibro);
    // Drops a finished player from its type's list and destroys its object; nothing when the type has
    // no list.
    void RemoveAudioPlayer(AudioType audioType, AudioPlayer* audioPlayer);
    // Music goes through the background mixer; Sound and Vibro through the effects mixer.
    Platform::AudioMixer* GetMixer(AudioType audioType);

    // Whether the type has had a playback (and so a player list).
    bool HasPlayerList(AudioType audioType) const { return _pool.contains(audioType); }
    // The type's live players, in order of their playbacks.
    std::vector<AudioPlayer*> Players(AudioType audioType) const;

    void Awake() override;

private:
    std::map<AudioType, std::vector<Platform::Ref<AudioPlayer>>> _pool;
    std::map<AudioType, bool> _audioMute;
};

} // namespace Core::Audio
