/*
 * Plays one main clip and overlapping one-shots, deriving their positions from game time rather
 * than from the output. Each Playback stores the clip time reached at `since`, and Position adds
 * the time elapsed since then multiplied by the pitch. Backend voices follow this bookkeeping:
 * StartVoice opens one and registers the source with the AudioSystem, which calls SyncOutput each
 * frame until no voice is left. Without an audio system the voices stay 0 and the timing still
 * runs.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

#include <algorithm>
#include <cmath>

namespace Platform {
namespace {

IAudioBackend* Output() {
    AudioSystem* system = AudioSystem::Current();
    return system != nullptr ? &system->backend() : nullptr;
}

} // namespace

template <class F>
void AudioSource::ForEachPlayback(F&& call) {
    if (_main) {
        call(*_main);
    }
    for (auto& playback : _oneShots) {
        call(playback);
    }
}

AudioSource::AudioSource() {
    // No per-frame update is needed: positions come from the clock, and the output is refreshed
    // through SyncOutput.
    SetReceivesUpdates(false);
}

AudioSource::~AudioSource() {
    // Sounds end with their source, wherever the destruction comes from.
    if (IAudioBackend* backend = Output()) {
        ForEachPlayback([&](Playback& playback) { backend->Stop(playback.voice); });
    }
}

void AudioSource::SetClip(AudioClip* clip) {
    if (clip == _clip.Get()) {
        return;
    }
    if (_main) {
        EndVoice(*_main);
        _main.reset();
    }
    _clip = clip;
}

void AudioSource::SetVolume(float volume) {
    _volume = std::clamp(volume, 0.0f, 1.0f);
    PushGains();
}

void AudioSource::SetPitch(float pitch) {
    // Time already elapsed must be booked at the old pitch. After 2 s at pitch 1, one more second
    // at pitch 2 gives 2 + 2 = 4 s; without this step all 3 s would count double and give 6 s.
    ForEachPlayback([&](Playback& playback) { CatchUp(playback); });
    _pitch = std::clamp(pitch, 0.0f, 3.0f);
}

void AudioSource::SetLoop(bool loop) {
    Prune();
    if (_main && _loop && !loop) {
        // Carry on from the same place in the clip, then end at its end.
        CatchUp(*_main);
        if (AudioClip* clip = _main->clip.Get(); clip != nullptr && clip->lengthTicks() > 0) {
            // Position keeps growing across loops, so it is folded into the current pass: 7 s into
            // a 3 s clip becomes 1 s, leaving 2 s to play. Unfolded, it would count as finished at
            // once.
            _main->played = std::fmod(_main->played, clip->lengthTicks());
        }
    }
    _loop = loop;
}

void AudioSource::SetMute(bool mute) {
    _mute = mute;
    PushGains();
}

void AudioSource::SetOutputAudioMixerGroup(AudioMixerGroup* group) {
    _group = group;
    PushGains();
}

bool AudioSource::CanPlay(const char* what) const {
    if (!isActiveAndEnabled()) {
        Log::Warning("{}: can not play a disabled audio source on '{}'.", what, gameObject().name());
        return false;
    }
    return true;
}

void AudioSource::Play() {
    if (!CanPlay("Play")) {
        return;
    }
    if (_main) {
        EndVoice(*_main);
        _main.reset();
    }
    if (_clip.Get() == nullptr) {
        return;
    }
    Playback playback;
    playback.clip = _clip;
    playback.since = Time::timeTicks();
    _main = playback;
    StartVoice(*_main, _loop);
}

void AudioSource::PlayOneShot(AudioClip* clip, float volumeScale) {
    if (clip == nullptr) {
        Log::Warning("PlayOneShot was called with a null audio clip on '{}'.", gameObject().name());
        return;
    }
    if (!CanPlay("PlayOneShot")) {
        return;
    }
    // Without an audio system nothing calls SyncOutput, so this is what keeps finished one-shots
    // from piling up.
    Prune();
    Playback playback;
    playback.clip = clip;
    playback.volumeScale = std::max(volumeScale, 0.0f);
    playback.since = Time::timeTicks();
    _oneShots.push_back(playback);
    // StartVoice writes the voice handle into the playback it is given, so it must get the stored
    // element and not the local copy.
    StartVoice(_oneShots.back(), false);
}

void AudioSource::Stop() {
    ForEachPlayback([&](Playback& playback) { EndVoice(playback); });
    _main.reset();
    _oneShots.clear();
}

void AudioSource::Pause() {
    IAudioBackend* backend = Output();
    ForEachPlayback([&](Playback& playback) {
        if (!playback.paused) {
            // Must come before `paused` is set, since Position ignores elapsed time for a paused
            // playback.
            CatchUp(playback);
            playback.paused = true;
            if (backend != nullptr) {
                backend->SetPaused(playback.voice, true);
            }
        }
    });
}

void AudioSource::UnPause() {
    IAudioBackend* backend = Output();
    ForEachPlayback([&](Playback& playback) {
        if (playback.paused) {
            playback.paused = false;
            // Restarting the clock here leaves the paused span out of the position; `played` still
            // holds the point reached at the pause.
            playback.since = Time::timeTicks();
            if (backend != nullptr) {
                backend->SetPaused(playback.voice, false);
            }
        }
    });
}

bool AudioSource::isPlaying() const {
    if (_main && !_main->paused && !Finished(*_main, _loop)) {
        return true;
    }
    return std::any_of(_oneShots.begin(), _oneShots.end(), [&](const Playback& playback) {
        return !playback.paused && !Finished(playback, false);
    });
}

float AudioSource::time() const {
    // Finished also covers a missing or empty clip, so below the pointer is valid and the divisor
    // for fmod is above zero.
    if (!_main || Finished(*_main, _loop)) {
        return 0;
    }
    AudioClip* clip = _main->clip.Get();
    double length = clip->lengthTicks();
    double position = Position(*_main);
    position = _loop ? std::fmod(position, length) : std::min(position, length);
    return float(position * 1e-6);
}

double AudioSource::Position(const Playback& playback) const {
    if (playback.paused) {
        return playback.played;
    }
    int64_t elapsed = std::max<int64_t>(Time::timeTicks() - playback.since, 0);
    // With 500000 played, 200000 elapsed and pitch 1.5, the position is 800000 microseconds.
    return playback.played + double(elapsed) * double(_pitch);
}

void AudioSource::CatchUp(Playback& playback) const {
    // Position reads `since`, so `played` is updated first; the other order would lose the elapsed
    // time.
    playback.played = Position(playback);
    playback.since = Time::timeTicks();
}

bool AudioSource::Finished(const Playback& playback, bool loops) const {
    AudioClip* clip = playback.clip.Get();
    if (clip == nullptr || clip->lengthTicks() <= 0) {
        return true;
    }
    // A looping playback ends by itself only through the check above, when its clip is gone or
    // empty.
    return !loops && Position(playback) >= clip->lengthTicks();
}

float AudioSource::GainOf(const Playback& playback) const {
    if (_mute) {
        return 0;
    }
    float gain = _volume * playback.volumeScale;
    if (AudioMixerGroup* group = _group.Get()) {
        gain *= group->audioMixer().outputGain();
    }
    // Clamping comes after all factors: volume 0.5 with scale 3 is 1.5, which a mixer gain of 0.5
    // brings to 0.75. Clamping earlier would give 0.5.
    return std::clamp(gain, 0.0f, 1.0f);
}

void AudioSource::StartVoice(Playback& playback, bool loops) {
    AudioSystem* system = AudioSystem::Current();
    if (system == nullptr) {
        return;
    }
    playback.voiceGain = GainOf(playback);
    playback.voiceLoops = loops;
    playback.voice = system->backend().Start(*playback.clip, loops, playback.voiceGain);
    // The flag keeps the source from being listed twice in the AudioSystem. SyncOutput clears it
    // in the same call whose false result removes the source from that list.
    if (!_tracked) {
        system->Track(*this);
        _tracked = true;
    }
}

void AudioSource::EndVoice(Playback& playback) {
    if (playback.voice != 0) {
        if (IAudioBackend* backend = Output()) {
            backend->Stop(playback.voice);
        }
        // A zero handle makes a second EndVoice do nothing and keeps PushGains from addressing an
        // ended voice.
        playback.voice = 0;
    }
}

void AudioSource::Prune() {
    if (_main && Finished(*_main, _loop)) {
        EndVoice(*_main);
        _main.reset();
    }
    std::erase_if(_oneShots, [&](Playback& playback) {
        if (!Finished(playback, false)) {
            return false;
        }
        EndVoice(playback);
        return true;
    });
}

void AudioSource::PushGains() {
    if (IAudioBackend* backend = Output()) {
        ForEachPlayback([&](Playback& playback) {
            float gain = GainOf(playback);
            // Only a gain that differs from the last one sent goes to the backend, so calling this
            // every frame costs little.
            if (playback.voice != 0 && gain != playback.voiceGain) {
                backend->SetGain(playback.voice, gain);
                playback.voiceGain = gain;
            }
        });
    }
}

bool AudioSource::SyncOutput(IAudioBackend& backend) {
    Prune();
    // Prune has just dropped a main playback whose clip is gone or empty, so the clip can be
    // dereferenced here.
    if (_main && _loop && !_main->voiceLoops && _main->voice != 0 && !_main->paused &&
        Position(*_main) >= _main->clip->lengthTicks()) {
        // Looping was switched on after the clip started once: the output has reached the clip's end,
        // so it carries on with a looping voice.
        backend.Stop(_main->voice);
        _main->voiceGain = GainOf(*_main);
        _main->voiceLoops = true;
        _main->voice = backend.Start(*_main->clip, true, _main->voiceGain);
    }
    PushGains();
    bool voices = false;
    ForEachPlayback([&](Playback& playback) { voices = voices || playback.voice != 0; });
    _tracked = voices;
    return voices;
}

void AudioSource::OnEnable() {
    if (_playOnAwake && _clip.Get() != nullptr) {
        Play();
    }
}

void AudioSource::OnDisable() {
    Stop();
}

} // namespace Platform
