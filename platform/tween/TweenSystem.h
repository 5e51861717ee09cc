#pragma once

#include "platform/engine/Engine.h"
#include "platform/tween/Tween.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace Platform {

// Plays every tween in the engine's tween phase (after routines, before LateUpdate), on scaled game
// time. A tween built during a frame starts at the next tween update; one built inside the tween update
// (in a callback) waits for the next frame's. The system adds itself to the current engine the first
// time a tween is built, so game code never sets it up. Once running, an update allocates nothing.
class TweenSystem final : public EngineSystem {
public:
    TweenSystem();
    ~TweenSystem() override;
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    // The current engine's tween system, added on first use.
    static TweenSystem& Get();

    // Builds a tween and hands it to the system: it starts on the next tween update.
    template <class T, class... Args>
    static TweenPtr<T> Launch(Args&&... args) {
        TweenPtr<T> tween(new T(std::forward<Args>(args)...));
        Get().Add(tween);
        return tween;
    }

    void OnTweenUpdate(float deltaTime, float unscaledDeltaTime) override;

    // Tweens and sequences built or playing and not yet completed or killed; steps placed in a sequence
    // count with their sequence.
    size_t activeCount() const;

private:
    void Add(TweenPtr<Tween> tween);
    int64_t FrameTicks(float deltaTime);
    void Compact();

    std::vector<TweenPtr<Tween>> _playing;
    std::vector<TweenPtr<Tween>> _starting; // built since the last update
    uint64_t _lastFrame = 0;
    int64_t _lastTicks = 0;
    bool _updatedBefore = false;

    static inline TweenSystem* _instance = nullptr;
};

} // namespace Platform
