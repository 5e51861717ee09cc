#pragma once

#include "app/sim/FlightView.h"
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

    // An empty view (not flying, no slots) when the active scene holds no flight.
    FlightView Look();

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
};

} // namespace App::Sim
