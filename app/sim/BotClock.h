#pragma once

#include "platform/engine/Engine.h"

#include <chrono>
#include <memory>
#include <utility>

namespace App::Sim {

// Real time the simulated player spends (looking at the scene, planning, tapping) rather than the game:
// `tolvane sim` reports the game's own cost beside the whole run's.
class BotClock {
public:
    // Adds the real time from its creation to its end.
    class Scope {
    public:
        explicit Scope(BotClock& clock) : _clock(clock), _start(std::chrono::steady_clock::now()) {}
        ~Scope() { _clock._total += std::chrono::steady_clock::now() - _start; }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        BotClock& _clock;
        std::chrono::steady_clock::time_point _start;
    };

    double milliseconds() const { return std::chrono::duration<double, std::milli>(_total).count(); }

private:
    std::chrono::steady_clock::duration _total{};
};

// A player system whose every call counts on a BotClock; it joins the frame loop in place of the player.
class TimedPlayer final : public Platform::EngineSystem {
public:
    TimedPlayer(std::unique_ptr<Platform::EngineSystem> player, BotClock& clock)
        : _player(std::move(player)), _clock(clock) {}

    void OnInput() override {
        BotClock::Scope scope(_clock);
        _player->OnInput();
    }
    void OnPhysicsStep(float fixedDeltaTime) override {
        BotClock::Scope scope(_clock);
        _player->OnPhysicsStep(fixedDeltaTime);
    }
    void OnTweenUpdate(float deltaTime, float unscaledDeltaTime) override {
        BotClock::Scope scope(_clock);
        _player->OnTweenUpdate(deltaTime, unscaledDeltaTime);
    }
    void OnEndOfFrame() override {
        BotClock::Scope scope(_clock);
        _player->OnEndOfFrame();
    }
    void OnRender() override { _player->OnRender(); }
    void OnSceneUnloading(Platform::SceneContent& scene) override { _player->OnSceneUnloading(scene); }

private:
    std::unique_ptr<Platform::EngineSystem> _player;
    BotClock& _clock;
};

} // namespace App::Sim
