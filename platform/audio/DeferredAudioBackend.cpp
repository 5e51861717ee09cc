/*
 * Stands in for a back end that is being opened on another thread, handing out voice numbers of
 * its own from the start. While the opening runs, a started voice sits both in `_voices`, with
 * inner voice 0, and in `_pending`, where later gain and pause changes are gathered. Update polls
 * the opening and calls Adopt once it is ready, which replays what is still pending on the opened
 * back end. From then on calls are passed through the `_voices` mapping.
 */
#include "platform/audio/DeferredAudioBackend.h"

#include "platform/engine/Log.h"

#include <algorithm>
#include <chrono>

namespace Platform {

DeferredAudioBackend::DeferredAudioBackend(Opener open)
    : _opening(std::async(std::launch::async, std::move(open))) {}

DeferredAudioBackend::~DeferredAudioBackend() {
    for (auto& rendering : _rendering) {
        rendering.wait();
    }
    // Adopt's get() leaves the future invalid, so there is something to wait for only when the
    // result was never taken.
    if (_opening.valid()) {
        _opening.wait();
    }
}

std::string DeferredAudioBackend::name() const {
    if (!_adopted) {
        return "opening";
    }
    return _backend ? _backend->name() : "null";
}

IAudioBackend::Voice DeferredAudioBackend::Start(const AudioClip& clip, bool loop, float gain) {
    Update();
    Voice voice = ++_lastVoice;
    if (_adopted) {
        Voice inner = _backend ? _backend->Start(clip, loop, gain) : 0;
        // A refusal by an opened back end is passed on as 0, while in silent mode the caller still
        // gets a nonzero voice, recorded with inner voice 0.
        if (inner == 0 && _backend) {
            return 0;
        }
        _voices[voice] = inner;
        return voice;
    }
    _voices[voice] = 0;
    _pending[voice] = Pending{&clip, loop, gain, false};
    // The samples are made while the device opens, off the main thread (a clip's maker outlives it).
    _rendering.push_back(std::async(std::launch::async, [make = clip.DataMaker()] { make(); }));
    return voice;
}

void DeferredAudioBackend::SetGain(Voice voice, float gain) {
    if (auto it = _pending.find(voice); it != _pending.end()) {
        it->second.gain = gain;
    } else if (auto inner = _voices.find(voice); inner != _voices.end() && inner->second != 0 && _backend) {
        _backend->SetGain(inner->second, gain);
    }
}

void DeferredAudioBackend::SetPaused(Voice voice, bool paused) {
    if (auto it = _pending.find(voice); it != _pending.end()) {
        it->second.paused = paused;
    } else if (auto inner = _voices.find(voice); inner != _voices.end() && inner->second != 0 && _backend) {
        _backend->SetPaused(inner->second, paused);
    }
}

void DeferredAudioBackend::Stop(Voice voice) {
    _pending.erase(voice);
    if (auto inner = _voices.find(voice); inner != _voices.end()) {
        if (inner->second != 0 && _backend) {
            _backend->Stop(inner->second);
        }
        _voices.erase(inner);
    }
}

int DeferredAudioBackend::VoiceCount() const {
    if (!_adopted) {
        return int(_pending.size());
    }
    return _backend ? _backend->VoiceCount() : 0;
}

int DeferredAudioBackend::SoundingVoiceCount() const {
    if (!_adopted) {
        return int(std::count_if(_pending.begin(), _pending.end(),
                                 [](const auto& entry) { return !entry.second.paused; }));
    }
    return _backend ? _backend->SoundingVoiceCount() : 0;
}

void DeferredAudioBackend::Update() {
    std::erase_if(_rendering, [](std::future<void>& rendering) {
        return rendering.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    });
    // `_adopted` must be tested first, because waiting on a future whose result was already taken
    // is undefined.
    if (!_adopted && _opening.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
        Adopt();
    }
}

void DeferredAudioBackend::WaitUntilOpen() {
    if (!_adopted) {
        _opening.wait();
        Adopt();
    }
}

void DeferredAudioBackend::Adopt() {
    try {
        _backend = _opening.get();
    } catch (const std::exception& error) {
        Log::Warning("Audio: the sound output did not open ({}); playing silently.", error.what());
        _backend.reset();
    }
    // Set before the log line, since name() answers "opening" until then.
    _adopted = true;
    Log::Info("Audio output: {}", name());
    for (auto& [voice, pending] : _pending) {
        // The clip may have gone while the device opened; its voice then maps to 0, so later gain
        // and pause calls on it have no effect.
        const AudioClip* clip = pending.clip.Get();
        Voice inner = clip != nullptr && _backend ? _backend->Start(*clip, pending.loop, pending.gain) : 0;
        if (inner != 0 && pending.paused) {
            _backend->SetPaused(inner, true);
        }
        _voices[voice] = inner;
    }
    _pending.clear();
}

} // namespace Platform
