#include "platform/tween/TweenSystem.h"

#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/TypeName.h"

#include <cmath>

namespace Platform {

TweenSystem::TweenSystem() {
    _instance = this;
}

TweenSystem::~TweenSystem() {
    if (_instance == this) {
        _instance = nullptr;
    }
}

TweenSystem& TweenSystem::Get() {
    if (_instance != nullptr) {
        return *_instance;
    }
    Engine& engine = Engine::Current();
    if (TweenSystem* system = engine.GetSystem<TweenSystem>()) {
        return *system;
    }
    return engine.AddSystem<TweenSystem>();
}

void TweenSystem::Add(TweenPtr<Tween> tween) {
    _starting.push_back(std::move(tween));
}

size_t TweenSystem::activeCount() const {
    size_t count = 0;
    for (const auto* list : {&_playing, &_starting}) {
        for (const TweenPtr<Tween>& tween : *list) {
            count += !tween->_killed && tween->_parent == nullptr ? 1 : 0;
        }
    }
    return count;
}

int64_t TweenSystem::FrameTicks(float deltaTime) {
    // Game time is whole microseconds: from one frame to the next the clock gives the exact step; the
    // float delta only serves the first update.
    const uint64_t frame = Time::frameCount();
    const int64_t now = Time::timeTicks();
    int64_t ticks =
        _updatedBefore && frame == _lastFrame + 1 ? now - _lastTicks : std::llround(double(deltaTime) * 1e6);
    _updatedBefore = true;
    _lastFrame = frame;
    _lastTicks = now;
    return ticks > 0 ? ticks : 0;
}

void TweenSystem::OnTweenUpdate(float deltaTime, float /*unscaledDeltaTime*/) {
    const int64_t delta = FrameTicks(deltaTime);
    for (TweenPtr<Tween>& tween : _starting) {
        if (tween->_parent == nullptr) {
            _playing.push_back(std::move(tween));
        }
    }
    _starting.clear();
    // Tweens built from here on wait in _starting for the next update.
    const size_t count = _playing.size();
    for (size_t i = 0; i < count; ++i) {
        Tween& tween = *_playing[i];
        if (tween._killed || tween._paused || tween._parent != nullptr) {
            continue;
        }
        try {
            tween.Advance(delta);
        } catch (...) {
            // A throwing getter or setter: the tween cannot go on.
            Log::Error("Unhandled exception in tween update: {}",
                       DescribeException(std::current_exception()));
            tween.Die(true);
        }
    }
    Compact();
}

void TweenSystem::Compact() {
    size_t kept = 0;
    for (size_t i = 0; i < _playing.size(); ++i) {
        Tween& tween = *_playing[i];
        if (tween._killed) {
            tween.ReleaseCallbacks();
            continue;
        }
        if (tween._parent != nullptr) {
            continue; // placed in a sequence after all
        }
        if (kept != i) {
            _playing[kept].Swap(_playing[i]);
        }
        ++kept;
    }
    _playing.resize(kept);
}

} // namespace Platform
