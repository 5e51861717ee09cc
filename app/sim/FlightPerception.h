#pragma once

#include "app/sim/FlightView.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

#include <vector>

namespace Platform {
class Collider;
class GameObject;
} // namespace Platform

namespace Gameplay::Fly {
class MovementController;
class PlanesManager;
class Ring;
class SwipeController;
} // namespace Gameplay::Fly

namespace App::Sim {

// Finds the flight in the active scene by component type (the carrier's MovementController, the
// PlanesManager, rings, colliders tagged "Obstacle") and reads what a player would see of it. The scene
// is searched once per load and again every so often, so that objects made later are found; each Look
// then only measures what was found.
class FlightPerception {
public:
    // Rings and obstacles further ahead than `horizon` world units are left out.
    explicit FlightPerception(float horizon = 160) : _horizon(horizon) {}

    // An empty view (not flying, no slots) when the active scene holds no flight. Rings and obstacles
    // are measured only when `ahead` is set; the motion of obstacles is judged between such looks.
    FlightView Look(bool ahead = true);
    // How far into the future moving obstacles are followed, in seconds.
    static constexpr float FutureSeconds = 2.6f;

    Gameplay::Fly::SwipeController* swipeController() const;
    Gameplay::Fly::MovementController* movementController() const;
    Gameplay::Fly::PlanesManager* planesManager() const;

    // Forgets what was found, so that the next Look searches the scene again.
    void Forget();

private:
    void Search();
    void Visit(Platform::GameObject& object);

    float _horizon;
    int _sceneHandle = 0;
    int _looksSinceSearch = 0;
    Platform::Ref<Gameplay::Fly::MovementController> _movement;
    Platform::Ref<Gameplay::Fly::PlanesManager> _planes;
    Platform::Ref<Gameplay::Fly::SwipeController> _swipe;
    std::vector<Platform::Ref<Gameplay::Fly::Ring>> _rings;
    std::vector<Platform::Ref<Platform::Collider>> _obstacles;
    // The centre of each obstacle's box at the last look ahead, to judge its speed.
    struct Track {
        Platform::Vector3 centre{0, 0, 0};
        double time = -1;
    };
    std::vector<Track> _tracks;
};

} // namespace App::Sim
