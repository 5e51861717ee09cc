#include "app/sim/FlightPolicy.h"

#include "gameplay/flight/FlightRules.h"
#include "gameplay/flight/MovementController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Math.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace App::Sim {
using namespace Platform;
using Gameplay::Fly::BonusType;
namespace FlightRules = Gameplay::Fly::FlightRules;

namespace {

constexpr float Step = float(Engine::FixedDeltaTime);
// World units close enough to hold: one physics step of the finger already shoves the mount about this
// far, so finer corrections overshoot.
constexpr float DeadBand = 0.3f;
constexpr int Candidates = 13;     // evenly spaced side positions tried on every plan
constexpr int LaterCandidates = 7; // ... and as the second half of a plan

// The side mount's smoothing over one physics step, the movement controller's own (Math::SmoothDampAxis),
// and the finger's rule for heading to a target with it.
struct Smoothing {
    Math::SmoothDampAxis axis;
    float coastPerVelocity; // how far the mount still travels, per unit of speed, once the finger holds

    explicit Smoothing(float moveDuration)
        : axis(moveDuration, Step), coastPerVelocity(axis.CoastPerVelocity()) {}

    void Advance(float& position, float& velocity, float target) const {
        position = axis.Step(position, target, velocity);
    }

    int Steer(float position, float velocity, float target, float lead) const {
        float error = target - (position + velocity * lead);
        if (std::abs(error) < DeadBand) {
            return 0;
        }
        float coast = velocity * coastPerVelocity;
        if ((coast > 0) == (error > 0) && std::abs(coast) >= std::abs(error)) {
            return 0;
        }
        return error > 0 ? 1 : -1;
    }
};

// The group as the plan sees it, counted by the game's own rules: which slots hold a plane, in which
// order the planes came (removals take the newest), and the logical count.
struct Group {
    std::vector<bool> available; // per slot, true while free
    std::vector<int> planes;     // the slots of the live planes, oldest first
    int logical = 0;

    int live() const { return int(planes.size()); }
    bool Holds(size_t slot) const { return !available[slot]; }

    void Add(int count) {
        for (int i = 0; i < count; ++i) {
            int slot = FlightRules::TakeLowestFreeSlot(available);
            if (slot < 0) {
                return;
            }
            planes.push_back(slot);
        }
    }
    void RemoveNewest(int count) {
        for (int i = 0; i < count && !planes.empty(); ++i) {
            FlightRules::FreeSlot(available, planes.back());
            planes.pop_back();
        }
    }
    void Kill(size_t slot) {
        FlightRules::FreeSlot(available, int(slot));
        std::erase(planes, int(slot));
        logical = FlightRules::CountAfterLosses(logical, 1);
    }
    void Apply(BonusType type, int value) {
        if (type == BonusType::Divide && value == 0) {
            return; // not valid level data; the game refuses the ring
        }
        logical = FlightRules::CountAfterRing(logical, type, value);
        FlightRules::GroupChange change = FlightRules::RingGroupChange(type, value, live());
        if (change.adds) {
            Add(change.count);
        } else {
            RemoveNewest(change.count);
        }
    }
};

bool Costly(BonusType type) {
    return type == BonusType::Subtract || type == BonusType::Divide;
}

FlightView::Span Union(const FlightView::Span& a, const FlightView::Span& b) {
    return {std::min(a.min, b.min), std::max(a.max, b.max)};
}

// Where an obstacle is at `time` seconds from now: for a moving one, everywhere it passes through
// between the two samples around that time.
FlightView::Box At(const FlightView::ObstacleSight& obstacle, float time) {
    if (obstacle.future.empty()) {
        return {obstacle.ahead, obstacle.side, obstacle.height};
    }
    size_t last = obstacle.future.size() - 1;
    size_t i = std::min(last, size_t(std::max(0.0f, time / FlightView::FutureStep)));
    const auto& a = obstacle.future[i];
    const auto& b = obstacle.future[std::min(last, i + 1)];
    return {Union(a.ahead, b.ahead), Union(a.side, b.side), Union(a.height, b.height)};
}

// Whether the box can meet the formation at all across and up (the cheap test before the slots').
bool Clear(const FlightView::Box& box, const FlightView::Span& spread, const FlightView::Span& heights,
           float mount) {
    return box.side.Overlaps({spread.min + mount, spread.max + mount}, FlightPolicy::Caution) &&
           box.height.Overlaps(heights);
}

} // namespace

FlightPolicy::FlightPolicy(double strength, uint32_t seed)
    : _strength(std::clamp(strength, 0.0, 1.0)), _random(seed) {}

void FlightPolicy::Reseed(uint32_t seed) {
    _random.seed(seed);
    _mode = Mode::Best;
    _modeUntil = -1;
}

int FlightPolicy::Steer(float position, float velocity, float target, float moveDuration, float lead) {
    return Smoothing(moveDuration).Steer(position, velocity, target, lead);
}

FlightPolicy::Outcome FlightPolicy::Predict(const FlightView& view, float velocity, const Plan& plan,
                                            float seconds, float caution) {
    Group group;
    group.logical = view.logicalCount;
    for (const auto& slot : view.slots) {
        group.available.push_back(!slot.taken);
    }
    group.planes = view.planeSlots;
    if (group.planes.empty()) { // a view that only marks the slots: take them in slot order
        for (size_t i = 0; i < view.slots.size(); ++i) {
            if (view.slots[i].taken) {
                group.planes.push_back(int(i));
            }
        }
    }
    Outcome outcome;
    if (group.live() == 0) {
        return outcome;
    }
    // The stretch of the flight in which each ring and obstacle can meet the group at all.
    FlightView::Span reach{INFINITY, -INFINITY};
    FlightView::Span spread{INFINITY, -INFINITY}; // side offsets the formation can cover
    FlightView::Span heights{INFINITY, -INFINITY};
    for (const auto& slot : view.slots) {
        reach = Union(reach, slot.ahead);
        spread = Union(spread, slot.side);
        heights = Union(heights, slot.height);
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
        FlightView::Span ahead = obstacle.ahead;
        for (const auto& box : obstacle.future) {
            ahead.min = std::min(ahead.min, box.ahead.min);
            ahead.max = std::max(ahead.max, box.ahead.max);
        }
        obstacleSteps.push_back(window(ahead));
    }
    std::vector<bool> fired(view.rings.size(), false);
    // Past the last thing in reach nothing more can happen.
    int lastStep = 0;
    for (const auto& range : ringSteps) {
        lastStep = std::max(lastStep, range.second);
    }
    for (const auto& range : obstacleSteps) {
        lastStep = std::max(lastStep, range.second);
    }

    auto meets = [&](size_t slot, float travelled, float side, const FlightView::Span& ahead,
                     const FlightView::Span& otherSide, const FlightView::Span& height, float margin) {
        const auto& s = view.slots[slot];
        FlightView::Span slotAhead{s.ahead.min + travelled, s.ahead.max + travelled};
        FlightView::Span slotSide{s.side.min + side, s.side.max + side};
        return slotAhead.Overlaps(ahead) && slotSide.Overlaps(otherSide, margin) && s.height.Overlaps(height);
    };

    std::vector<size_t> hits;
    const Smoothing smoothing(view.moveDuration);
    float mount = view.sidePosition;
    float mountVelocity = velocity;
    int steps = std::min(int(std::ceil(seconds / Step)), lastStep);
    for (int k = 1; k <= steps; ++k) {
        float time = float(k) * Step;
        float target = time < plan.switchAt ? plan.first : plan.second;
        int dir = smoothing.Steer(mount, mountVelocity, target, 0);
        float goal = Gameplay::Fly::MovementController::SideTarget(dir, mount, view.minSidePosition,
                                                                   view.maxSidePosition);
        smoothing.Advance(mount, mountVelocity, goal);
        float travelled = perStep * float(k);
        for (size_t o = 0; o < view.obstacles.size(); ++o) {
            if (k < obstacleSteps[o].first || k > obstacleSteps[o].second) {
                continue;
            }
            FlightView::Box box = At(view.obstacles[o], time);
            if (!Clear(box, spread, heights, mount)) {
                continue;
            }
            for (size_t slot = 0; slot < group.available.size(); ++slot) {
                if (group.Holds(slot) &&
                    meets(slot, travelled, mount, box.ahead, box.side, box.height, caution)) {
                    group.Kill(slot);
                }
            }
        }
        // Rings met in the same step fire in an order the plan cannot know: it takes those that cost
        // planes first, the order that ends a small group.
        hits.clear();
        for (size_t r = 0; r < view.rings.size(); ++r) {
            if (fired[r] || k < ringSteps[r].first || k > ringSteps[r].second) {
                continue;
            }
            const auto& ring = view.rings[r];
            if (!Clear({ring.ahead, ring.side, ring.height}, spread, heights, mount)) {
                continue;
            }
            for (size_t slot = 0; slot < group.available.size(); ++slot) {
                if (group.Holds(slot) && meets(slot, travelled, mount, ring.ahead, ring.side, ring.height,
                                               Costly(ring.type) ? caution : -caution)) {
                    fired[r] = true;
                    hits.push_back(r);
                    break;
                }
            }
        }
        std::stable_sort(hits.begin(), hits.end(), [&](size_t a, size_t b) {
            return Costly(view.rings[a].type) && !Costly(view.rings[b].type);
        });
        for (size_t r : hits) {
            group.Apply(view.rings[r].type, view.rings[r].value);
            if (group.live() <= 0) {
                break;
            }
        }
        if (group.live() <= 0) {
            outcome.survivedSeconds = double(k) * Step;
            outcome.logicalCount = group.logical;
            return outcome;
        }
    }
    outcome.livePlanes = group.live();
    outcome.logicalCount = group.logical;
    outcome.survivedSeconds = seconds;
    return outcome;
}

bool FlightPolicy::Prefer(double score, double move, double chosenScore, double chosenMove) const {
    if (score == chosenScore) {
        return move < chosenMove;
    }
    return _mode == Mode::Best ? score > chosenScore : score < chosenScore;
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

    float caution = _mode == Mode::Best ? Caution : -Caution;
    // Straight for one position first; then plans that hold (or head for that best) a while and only
    // then go elsewhere, for a ring that lies beyond something in the way.
    float chosen = view.sidePosition;
    double chosenScore = 0, chosenMove = 0;
    bool first = true;
    for (float target : targets) {
        double score = Score(Predict(view, velocity, Plan::To(target), PlanSeconds, caution));
        double move = std::abs(double(target) - view.sidePosition);
        if (first || Prefer(score, move, chosenScore, chosenMove)) {
            chosen = target;
            chosenScore = score;
            chosenMove = move;
            first = false;
        }
    }
    std::vector<float> laterTargets;
    for (int i = 0; i < LaterCandidates; ++i) {
        laterTargets.push_back(view.minSidePosition + (view.maxSidePosition - view.minSidePosition) *
                                                          float(i) / float(LaterCandidates - 1));
    }
    laterTargets.insert(laterTargets.end(), targets.begin() + Candidates + 1, targets.end());
    for (float firstTarget : {view.sidePosition, chosen}) {
        for (float switchAt : {0.5f, 1.0f}) {
            for (float later : laterTargets) {
                double score =
                    Score(Predict(view, velocity, {firstTarget, later, switchAt}, PlanSeconds, caution));
                double move =
                    std::abs(double(firstTarget) - view.sidePosition) + std::abs(double(later) - firstTarget);
                if (Prefer(score, move, chosenScore, chosenMove)) {
                    chosen = firstTarget;
                    chosenScore = score;
                    chosenMove = move;
                }
            }
        }
    }
    return chosen;
}

} // namespace App::Sim
