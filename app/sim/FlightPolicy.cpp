#include "app/sim/FlightPolicy.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Math.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace App::Sim {
using namespace Platform;
using Gameplay::Fly::BonusType;

namespace {

constexpr float Step = float(Engine::FixedDeltaTime);
constexpr float DeadBand = 0.05f; // world units: close enough to hold
constexpr int Candidates = 13;    // evenly spaced side positions tried on every plan

// The distance the side mount still travels when the finger holds still: each physics step then moves
// it by v·dt·e and leaves it the velocity v·(1 − ω·dt)·e, a geometric series.
float StopDistance(float velocity, float moveDuration) {
    float omega = 2.0f / std::max(0.0001f, moveDuration);
    float x = omega * Step;
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float decay = (1.0f - x) * e;
    return decay < 1 ? velocity * Step * e / (1.0f - decay) : velocity * Step;
}

// The group as the plan sees it: which slots hold a plane and the two counts.
struct Group {
    std::vector<bool> taken;
    int live = 0;
    double logical = 0;

    void Add(int count) {
        for (size_t i = 0; i < taken.size() && count > 0; ++i) {
            if (!taken[i]) {
                taken[i] = true;
                ++live;
                --count;
            }
        }
    }
    // Newest planes leave first; the newest sit in the highest slots as far as a plan can tell.
    void Remove(int count) {
        for (size_t i = taken.size(); i-- > 0 && count > 0;) {
            if (taken[i]) {
                taken[i] = false;
                --live;
                --count;
            }
        }
    }
    void Apply(BonusType type, int value) {
        int n = live;
        switch (type) {
        case BonusType::Add:
            logical += value;
            Add(value);
            break;
        case BonusType::Subtract:
            logical -= value;
            Remove(value);
            break;
        case BonusType::Multiply:
            logical *= value;
            Add(n * (value - 1));
            break;
        case BonusType::Divide:
            if (value != 0) {
                logical = std::trunc(logical / value);
                Remove(n - n / value);
            }
            break;
        }
    }
};

} // namespace

FlightPolicy::FlightPolicy(double strength, uint32_t seed)
    : _strength(std::clamp(strength, 0.0, 1.0)), _random(seed) {}

int FlightPolicy::Steer(float position, float velocity, float target, float moveDuration, float lead) {
    float predicted = position + velocity * lead;
    float error = target - predicted;
    if (std::abs(error) < DeadBand) {
        return 0;
    }
    float coast = StopDistance(velocity, moveDuration);
    if ((coast > 0) == (error > 0) && std::abs(coast) >= std::abs(error)) {
        return 0;
    }
    return error > 0 ? 1 : -1;
}

FlightPolicy::Outcome FlightPolicy::Predict(const FlightView& view, float velocity, float target,
                                            float seconds) {
    Group group;
    group.logical = view.logicalCount;
    for (const auto& slot : view.slots) {
        group.taken.push_back(slot.taken);
        group.live += slot.taken ? 1 : 0;
    }
    Outcome outcome;
    if (group.live == 0) {
        return outcome;
    }
    // The stretch of the flight in which each ring and obstacle can meet the group at all.
    FlightView::Span reach{INFINITY, -INFINITY};
    for (const auto& slot : view.slots) {
        reach.min = std::min(reach.min, slot.ahead.min);
        reach.max = std::max(reach.max, slot.ahead.max);
    }
    float perStep = std::max(view.forwardSpeed * Step, 1e-4f);
    auto window = [&](const FlightView::Span& ahead) {
        return std::pair<int, int>{int(std::floor((ahead.min - reach.max) / perStep)),
                                   int(std::ceil((ahead.max - reach.min) / perStep))};
    };
    std::vector<std::pair<int, int>> ringSteps, obstacleSteps;
    for (const auto& ring : view.rings) {
        ringSteps.push_back(window(ring.ahead));
    }
    for (const auto& obstacle : view.obstacles) {
        obstacleSteps.push_back(window(obstacle.ahead));
    }
    std::vector<bool> fired(view.rings.size(), false);

    auto meets = [&](size_t slot, float travelled, float side, const FlightView::Span& ahead,
                     const FlightView::Span& otherSide, const FlightView::Span& height) {
        const auto& s = view.slots[slot];
        FlightView::Span slotAhead{s.ahead.min + travelled, s.ahead.max + travelled};
        FlightView::Span slotSide{s.side.min + side, s.side.max + side};
        return slotAhead.Overlaps(ahead) && slotSide.Overlaps(otherSide) && s.height.Overlaps(height);
    };

    Vector3 mount(0, 0, view.sidePosition);
    Vector3 mountVelocity(0, 0, velocity);
    int steps = int(std::ceil(seconds / Step));
    for (int k = 1; k <= steps; ++k) {
        int dir = Steer(mount.z, mountVelocity.z, target, view.moveDuration);
        float goal = dir < 0 ? view.minSidePosition : dir > 0 ? view.maxSidePosition : mount.z;
        mount = Math::SmoothDamp(mount, {0, 0, goal}, mountVelocity, view.moveDuration, Step);
        float travelled = perStep * float(k);
        for (size_t o = 0; o < view.obstacles.size(); ++o) {
            if (k < obstacleSteps[o].first || k > obstacleSteps[o].second) {
                continue;
            }
            const auto& obstacle = view.obstacles[o];
            for (size_t slot = 0; slot < group.taken.size(); ++slot) {
                if (group.taken[slot] &&
                    meets(slot, travelled, mount.z, obstacle.ahead, obstacle.side, obstacle.height)) {
                    group.taken[slot] = false;
                    --group.live;
                    group.logical = std::max(0.0, group.logical - 1);
                }
            }
        }
        for (size_t r = 0; r < view.rings.size(); ++r) {
            if (fired[r] || k < ringSteps[r].first || k > ringSteps[r].second) {
                continue;
            }
            const auto& ring = view.rings[r];
            for (size_t slot = 0; slot < group.taken.size(); ++slot) {
                if (group.taken[slot] &&
                    meets(slot, travelled, mount.z, ring.ahead, ring.side, ring.height)) {
                    fired[r] = true;
                    group.Apply(ring.type, ring.value);
                    break;
                }
            }
        }
        if (group.live <= 0) {
            outcome.survivedSeconds = double(k) * Step;
            outcome.logicalCount = group.logical;
            return outcome;
        }
    }
    outcome.livePlanes = group.live;
    outcome.logicalCount = group.logical;
    outcome.survivedSeconds = seconds;
    return outcome;
}

double FlightPolicy::Score(const Outcome& outcome) {
    // Planes first; then the later a loss the better; then the logical count (it stops the carrier at
    // zero).
    double logical = std::clamp(outcome.logicalCount, -1e6, 1e6);
    return outcome.livePlanes * 1e7 + outcome.survivedSeconds * 1e5 + logical * 1e-1;
}

float FlightPolicy::ChooseTarget(const FlightView& view, float velocity, double now) {
    if (now >= _modeUntil) {
        std::uniform_real_distribution<double> chance(0, 1);
        if (chance(_random) < _strength) {
            _mode = Mode::Best;
        } else {
            _mode = chance(_random) < 1 - _strength ? Mode::Worst : Mode::Random;
        }
        std::uniform_real_distribution<float> side(view.minSidePosition, view.maxSidePosition);
        _randomTarget = side(_random);
        _modeUntil = now + DecisionSeconds;
    }
    if (_mode == Mode::Random) {
        return _randomTarget;
    }

    std::vector<float> targets;
    for (int i = 0; i < Candidates; ++i) {
        targets.push_back(view.minSidePosition +
                          (view.maxSidePosition - view.minSidePosition) * float(i) / float(Candidates - 1));
    }
    targets.push_back(view.sidePosition);
    // Lining the group's middle up with each ring in sight.
    FlightView::Span group{INFINITY, -INFINITY};
    for (const auto& slot : view.slots) {
        if (slot.taken) {
            group.min = std::min(group.min, slot.side.min);
            group.max = std::max(group.max, slot.side.max);
        }
    }
    if (group.min <= group.max) {
        for (const auto& ring : view.rings) {
            targets.push_back(
                std::clamp(ring.side.Centre() - group.Centre(), view.minSidePosition, view.maxSidePosition));
        }
    }

    // Between equal outcomes the shortest move wins, in either mode: a player does not wander.
    float chosen = view.sidePosition;
    double chosenScore = 0, chosenMove = 0;
    bool first = true;
    for (float target : targets) {
        double score = Score(Predict(view, velocity, target, PlanSeconds));
        double move = std::abs(double(target) - view.sidePosition);
        bool better = _mode == Mode::Best ? score > chosenScore : score < chosenScore;
        if (first || better || (score == chosenScore && move < chosenMove)) {
            chosen = target;
            chosenScore = score;
            chosenMove = move;
            first = false;
        }
    }
    return chosen;
}

} // namespace App::Sim
