#include "app/sim/FlightBot.h"

#include "app/sim/Finger.h"
#include "gameplay/flight/MovementController.h"
#include "gameplay/flight/SwipeController.h"
#include "platform/device/Screen.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/input/EventSystem.h"
#include "ui/flight/LevelController.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace App::Sim {
using namespace Platform;

namespace {

// Seconds between the finger's move and the physics step that first sees it: up to one frame.
constexpr float Lead = 1.0f / 60;
// The finger keeps this far from the screen's sides.
constexpr float EdgeMargin = 60;

// The active scene's level flow, when it is a flight scene.
Gameplay::Fly::LevelController* FindLevelController() {
    for (GameObject* root : Engine::Current().scenes().active().GetRootGameObjects()) {
        if (auto* flow = root->GetComponentInChildren<Gameplay::Fly::LevelController>()) {
            return flow;
        }
    }
    return nullptr;
}

} // namespace

FlightBot::FlightBot(Finger& finger, double strength, uint32_t seed)
    : _finger(finger), _seed(seed), _policy(strength, seed) {}

std::optional<Vector2> FlightBot::PressPoint() const {
    auto* swipe = _perception.swipeController();
    if (swipe == nullptr) {
        return std::nullopt;
    }
    const GameObject& surface = swipe->gameObject();
    auto& events = EventSystem::Get();
    auto onSurface = [&](Vector2 point) {
        GameObject* top = events.Topmost(point);
        return top != nullptr && (top == &surface || top->transform().IsChildOf(surface.transform()));
    };
    // The lower middle of the screen, where a thumb rests; then wherever the surface says it is.
    float width = float(Screen::width()), height = float(Screen::height());
    for (float y : {0.3f, 0.45f, 0.6f, 0.2f}) {
        Vector2 point(width * 0.5f, height * y);
        if (onSurface(point)) {
            return point;
        }
    }
    if (auto point = events.ScreenPointOf(surface); point && onSurface(*point)) {
        return point;
    }
    return std::nullopt;
}

void FlightBot::OnPhysicsStep(float fixedDeltaTime) {
    auto* movement = _perception.movementController();
    if (movement == nullptr || !movement->parent || fixedDeltaTime <= 0) {
        _sideKnown = false;
        return;
    }
    float side = movement->parent->position().z;
    _sideVelocity = _sideKnown ? (side - _lastSide) / fixedDeltaTime : 0;
    _lastSide = side;
    _sideKnown = true;
}

void FlightBot::OnInput() {
    int scene = Engine::Current().scenes().active().handle();
    if (scene != _sceneHandle) {
        _sceneHandle = scene;
        // Each level's decisions come from the run's seed and the level's progress alone, so that a level
        // plays the same whatever was played before it (and a change to one level changes only its own).
        if (auto* flow = FindLevelController()) {
            std::seed_seq mix{_seed, uint32_t(flow->levelIndex())};
            uint32_t levelSeed = 0;
            mix.generate(&levelSeed, &levelSeed + 1);
            _policy.Reseed(levelSeed);
        }
        _sideKnown = false;
        _sideVelocity = 0;
        _steering = false;
    }
    // Rings and obstacles are only measured when the policy plans; steering needs the mount alone.
    bool plan = _steering && --_framesToPlan <= 0;
    FlightView view = _perception.Look(plan);
    if (!view.flying) {
        if (_steering) {
            _finger.Lift();
            _steering = false;
        }
        return;
    }
    if (!_steering) {
        auto point = PressPoint();
        if (!point) {
            return;
        }
        _finger.Press(*point);
        _steering = true;
        _framesToPlan = 0;
        return;
    }
    if (plan) {
        _target = _heldTarget ? *_heldTarget : _policy.ChooseTarget(view, _sideVelocity, Time::time());
        _framesToPlan = PlanFrames;
    }
    Steer(view);
}

// The game reads only which way the finger moved since the last physics step, and while the finger is up
// it reads "still". A new touch is compared with where the last one ended, so the bot lifts the finger
// while it holds far from the middle, and puts it down again on the side that gives the way it wants
// next: no step then heads the wrong way.
void FlightBot::Steer(const FlightView& view) {
    int dir = FlightPolicy::Steer(view.sidePosition, _sideVelocity, _target, view.moveDuration, Lead);
    float width = float(Screen::width());
    float centre = width * 0.5f;
    Vector2 at = _finger.position();
    if (dir == 0) {
        if (_finger.down() && std::abs(at.x - centre) > RecentreDistance) {
            _finger.Lift(); // up reads as still, and frees the finger to come down in the middle
        }
        return; // a finger held still holds the group where it is
    }
    // A finger moving left heads for the maximum side position, one moving right for the minimum.
    float step = dir > 0 ? -DragPixels : DragPixels;
    if (!_finger.down()) {
        bool centreGoesTheRightWay = (centre - at.x) * step > 0;
        float x = centreGoesTheRightWay ? centre : at.x + step;
        _finger.Press({std::clamp(x, EdgeMargin, width - EdgeMargin), at.y});
        return;
    }
    Vector2 next = at + Vector2(step, 0);
    if (next.x < EdgeMargin || next.x > width - EdgeMargin) {
        // Out of room while still heading outwards: down again in the middle. That one step heads the
        // wrong way; the next ones are right.
        _finger.Press({centre, at.y});
        return;
    }
    _finger.MoveTo(next);
}

} // namespace App::Sim
