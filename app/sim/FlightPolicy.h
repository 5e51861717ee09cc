#pragma once

#include "app/sim/FlightView.h"

#include <cstdint>
#include <random>

namespace App::Sim {

// How the bot decides where to fly. It plans like a player who knows the controls: for a handful of side
// positions it plays the next seconds forward (the side mount's smoothing, the rings' operations, the
// obstacles' reach) and heads for the position that ends with the most planes.
//
// `strength` (0..1) is the chance that a decision is a good one; decisions hold for `DecisionSeconds`.
// A bad decision heads for the position that ends with the fewest planes (rings that take planes away,
// obstacles) or, above strength 0, sometimes for a random one. Strength 1 always plays its best, strength
// 0 always its worst, so that a level can be shown winnable and losable.
class FlightPolicy {
public:
    static constexpr double DecisionSeconds = 1.0;
    static constexpr float PlanSeconds = 2.4f; // how far ahead plans look, in flight time

    // What flying to one side position would do over the plan's time.
    struct Outcome {
        int livePlanes = 0;
        double logicalCount = 0;
        double survivedSeconds = 0; // the whole plan when planes remain
    };

    FlightPolicy(double strength, uint32_t seed);

    double strength() const { return _strength; }
    // Starts the decisions afresh from `seed`, as for a new level.
    void Reseed(uint32_t seed);

    // The side position to head for now; `velocity` is the side mount's current speed (world z per
    // second) and `now` the game time.
    float ChooseTarget(const FlightView& view, float velocity, double now);

    // Where to head: `first` until `switchAt` seconds from now, then `second`.
    struct Plan {
        float first = 0;
        float second = 0;
        float switchAt = 0;
        static Plan To(float target) { return {target, target, 0}; }
    };

    // World units of room a careful plan keeps: what costs planes counts as met this much early, a ring
    // that adds them only when met this much in. The mount's own wobble is about this size.
    static constexpr float Caution = 0.3f;

    // Plays `seconds` of flight following the plan, with the steering rule below. A negative `caution`
    // plans for the worst: what costs planes must be met well inside, what adds them counts early.
    static Outcome Predict(const FlightView& view, float velocity, const Plan& plan, float seconds,
                           float caution = Caution);

    // The finger's job for one physics step: +1 heads for the maximum side position, -1 for the minimum,
    // 0 holds still so that the remaining motion dies away. Holds once the motion left would carry the
    // mount to the target; `lead` seconds of motion are added first, for the delay before the game
    // sees the finger.
    static int Steer(float position, float velocity, float target, float moveDuration, float lead = 0);

private:
    enum class Mode { Best, Worst, Random };

    static double Score(const Outcome& outcome);
    // The better (or, for a bad decision, the worse) of two plans' scores; equal ones go to the shorter
    // move.
    bool Prefer(double score, double move, double chosenScore, double chosenMove) const;

    double _strength;
    std::mt19937 _random;
    Mode _mode = Mode::Best;
    double _modeUntil = -1;
    float _randomTarget = 0;
};

} // namespace App::Sim
