#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixerGroup.h"
#include "platform/audio/IAudioBackend.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

#include <optional>
#include <vector>

namespace Platform {

// Plays clips on its object: one main clip (Play, looping or not) and any number of one-shots on top
// (PlayOneShot). Playback runs on game time: a clip started at time t stops sounding at t + length / pitch,
// whatever the output, so headless runs behave like played ones, exactly under Engine::Step. Sound reaches
// the output chosen by the engine's AudioSystem; without one, playback runs silently.
//
// Pausing, stopping and disabling act on every sound of the source. A disabled source, or one on an
// inactive object, plays nothing (with a warning) and stops what it played when it is disabled.
class AudioSource : public Component {
public:
    AudioSource();
    ~AudioSource() override;

    AudioClip* clip() const { return _clip.Get(); }
    // A different clip stops the main clip.
    void SetClip(AudioClip* clip);
    float volume() const { return _volume; }
    void SetVolume(float volume); // clamped to [0, 1]
    // Playback speed; 1 is normal. Clamped to [0, 3].
    float pitch() const { return _pitch; }
    void SetPitch(float pitch);
    bool loop() const { return _loop; }
    void SetLoop(bool loop);
    // A muted source keeps playing, unheard.
    bool mute() const { return _mute; }
    void SetMute(bool mute);
    // Plays the clip when the source is enabled (also on its first enable). On by default.
    bool playOnAwake() const { return _playOnAwake; }
    void SetPlayOnAwake(bool play) { _playOnAwake = play; }
    // The mixer group the output goes through (its volume applies); null = straight to the output.
    AudioMixerGroup* outputAudioMixerGroup() const { return _group.Get(); }
    void SetOutputAudioMixerGroup(AudioMixerGroup* group);

    // Plays the clip from its start (a playing main clip restarts). No clip: nothing.
    void Play();
    // Plays `clip` once on top of whatever plays, at volume × volumeScale. A null clip is a warning.
    void PlayOneShot(AudioClip* clip, float volumeScale = 1);
    void Stop();
    void Pause();
    void UnPause();

    // True while any sound of the source plays and is not paused.
    bool isPlaying() const;
    // Seconds into the main clip (within the current loop); 0 when it does not play.
    float time() const;

    // Called by the audio system once per frame: ends finished sounds and brings gains (mixer
    // volumes included) up to date in the output.
    // Returns whether any sound of the source still has a voice in the output.
    bool SyncOutput(IAudioBackend& backend);

    void OnEnable() override;
    void OnDisable() override;

private:
    struct Playback {
        Ref<AudioClip> clip;
        float volumeScale = 1;
        bool paused = false;
        double played = 0; // microseconds of clip time up to `since`
        int64_t since = 0; // game time of the last catch-up
        IAudioBackend::Voice voice = 0;
        bool voiceLoops = false;
        float voiceGain = -1;
    };

    double Position(const Playback& playback) const;
    void CatchUp(Playback& playback) const;
    bool Finished(const Playback& playback, bool loops) const;
    bool CanPlay(const char* what) const;
    void StartVoice(Playback& playback, bool loops);
    void EndVoice(Playback& playback);
    // Drops finished sounds.
    void Prune();
    float GainOf(const Playback& playback) const;
    void PushGains();
    template <class F>
    void ForEachPlayback(F&& call);

    Ref<AudioClip> _clip;
    Ref<AudioMixerGroup> _group;
    float _volume = 1;
    float _pitch = 1;
    bool _loop = false;
    bool _mute = false;
    bool _playOnAwake = true;
    bool _tracked = false;

    std::optional<Playback> _main;
    std::vector<Playback> _oneShots;
};

} // namespace Platform
