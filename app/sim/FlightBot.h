#pragma once

#include "app/sim/FlightPerception.h"
#include "app/sim/FlightPolicy.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Math.h"

#include <cstdint>
#include <optional>

namespace App::Sim {

class Finger;

// Plays the flight of any scene that holds one, through the finger only: while the carrier flies and
// steers, it keeps the finger on the swipe surface and drags it left or right as its policy asks; when
// the flight stops steering it lifts the finger. Add it before the event system is first used, so that
// its input reaches the game in the same frame.
class FlightBot final : public Platform::EngineSystem {
public:
    // Pixels the finger moves per frame while it steers; only the direction matters to the game.
    static constexpr float DragPixels = 2;
    // While holding, a finger further than this from the middle of the screen is lifted.
    static constexpr float RecentreDistance = 250;
    // How often the policy plans again, in frames.
    static constexpr int PlanFrames = 6;

    FlightBot(Finger& finger, double strength, uint32_t seed);

    void OnInput() override;
    void OnPhysicsStep(float fixedDeltaTime) override;

    const FlightPolicy& policy() const { return _policy; }
    // Heads for this side position instead of asking the policy (none: the policy decides again).
    void HeadFor(std::optional<float> target) { _heldTarget = target; }
    float target() const { return _target; }
    bool steering() const { return _steering; }

private:
    void Steer(const FlightView& view);
    std::optional<Platform::Vector2> PressPoint() const;

    Finger& _finger;
    uint32_t _seed;
    FlightPerception _perception;
    FlightPolicy _policy;
    bool _steering = false;
    int _framesToPlan = 0;
    float _target = 0;
    std::optional<float> _heldTarget;
    // The side mount as the physics steps left it: its speed is what the finger has to work against.
    float _lastSide = 0;
    float _sideVelocity = 0;
    bool _sideKnown = false;
    int _sceneHandle = 0;
};

} // namespace App::Sim
