/*
 * Reads the flight scene into a FlightView: the carrier's motion, the plane slots and, on a full
 * look, the rings and obstacles within reach. Search walks the scene and caches handles; Look
 * reuses them, searching again when the scene changes, the cache ages or the carrier or planes are
 * missing. Distances ahead are measured along the carrier's forward direction, while side and
 * height are plain world z and y. Obstacle positions are kept between full looks, so that speeds
 * can be worked out and future boxes predicted.
 */
#include "app/sim/FlightPerception.h"

#include "app/sim/ColliderBounds.h"
#include "core/registry/ManagersHolder.h"
#include "gameplay/flight/BonusManager.h"
#include "gameplay/flight/MovementController.h"
#include "gameplay/flight/Obstacles.h"
#include "gameplay/flight/PlaneController.h"
#include "gameplay/flight/PlanesManager.h"
#include "gameplay/flight/Ring.h"
#include "gameplay/flight/SpeedController.h"
#include "gameplay/flight/SwipeController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace App::Sim {
using namespace Platform;
using namespace Gameplay::Fly;

namespace {

// Looks between two searches of the scene: objects made after the load are found within a second.
constexpr int LooksPerSearch = 60;
constexpr const char* ObstacleTag = "Obstacle";

// The carrier's position and unit flight direction, against which distances ahead are measured. A
// negative distance lies behind the carrier.
struct Frame {
    Vector3 origin;
    Vector3 forward;

    FlightView::Box BoxOf(const ColliderBounds& bounds) const {
        return {Ahead(bounds), {bounds.min.z, bounds.max.z}, {bounds.min.y, bounds.max.y}};
    }

    FlightView::Span Ahead(const ColliderBounds& bounds) const {
        // Starts inside out, so the first corner sets both ends. The full set of corners is
        // projected because the direction need not follow a world axis. With the origin at 0 and
        // forward along x, a box from x = 2 to x = 4 spans 2 to 4.
        FlightView::Span span{INFINITY, -INFINITY};
        for (int corner = 0; corner < 8; ++corner) {
            Vector3 point((corner & 1) ? bounds.max.x : bounds.min.x,
                          (corner & 2) ? bounds.max.y : bounds.min.y,
                          (corner & 4) ? bounds.max.z : bounds.min.z);
            float ahead = glm::dot(point - origin, forward);
            span.min = std::min(span.min, ahead);
            span.max = std::max(span.max, ahead);
        }
        return span;
    }
};

ColliderBounds BoundsOf(const GameObject& object) {
    if (const auto* collider = object.GetComponentInChildren<Collider>()) {
        return ColliderBounds::Of(*collider);
    }
    // Without a collider the object counts as a cube two units wide around its position.
    Vector3 centre = object.transform().position();
    return {centre - Vector3(1), centre + Vector3(1)};
}

// The eight corners of a collider's shape in world space (of its bounding box for round shapes).
std::array<Vector3, 8> CornersOf(const Collider& collider) {
    std::array<Vector3, 8> corners;
    // A box keeps its real, turned corners, because Look may rotate them further; turning the
    // corners of an enclosing box would overstate its size.
    if (const auto* box = dynamic_cast<const BoxCollider*>(&collider)) {
        const Transform& transform = collider.gameObject().transform();
        Vector3 half = box->size() * 0.5f;
        for (int i = 0; i < 8; ++i) {
            corners[size_t(i)] = transform.TransformPoint(
                box->center() +
                Vector3((i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y, (i & 4) ? half.z : -half.z));
        }
        return corners;
    }
    ColliderBounds bounds = ColliderBounds::Of(collider);
    for (int i = 0; i < 8; ++i) {
        corners[size_t(i)] =
            Vector3((i & 1) ? bounds.max.x : bounds.min.x, (i & 2) ? bounds.max.y : bounds.min.y,
                    (i & 4) ? bounds.max.z : bounds.min.z);
    }
    return corners;
}

// Starting from a real corner avoids pulling the world origin into the box.
ColliderBounds Enclose(const std::array<Vector3, 8>& corners) {
    ColliderBounds bounds{corners[0], corners[0]};
    for (const Vector3& corner : corners) {
        bounds.min = glm::min(bounds.min, corner);
        bounds.max = glm::max(bounds.max, corner);
    }
    return bounds;
}

template <class T>
bool NearestFirst(const T& a, const T& b) {
    // Compares the near edges, so a long obstacle that starts closer comes before a short one that
    // starts later.
    return a.ahead.min < b.ahead.min;
}

} // namespace

void FlightPerception::Forget() {
    _sceneHandle = 0;
    _movement = nullptr;
    _planes = nullptr;
    _swipe = nullptr;
    _rings.clear();
    _obstacles.clear();
    _tracks.clear();
}

SwipeController* FlightPerception::swipeController() const {
    return _swipe.Get();
}
MovementController* FlightPerception::movementController() const {
    return _movement.Get();
}
PlanesManager* FlightPerception::planesManager() const {
    return _planes.Get();
}

void FlightPerception::Search() {
    Forget();
    auto& active = Engine::Current().scenes().active();
    // Must follow Forget, which resets the handle to 0; otherwise the next look would take the
    // scene for a new one.
    _sceneHandle = active.handle();
    for (GameObject* root : active.GetRootGameObjects()) {
        Visit(*root);
    }
    _looksSinceSearch = 0;
}

// Goes depth first, parents before children. The first movement, planes and swipe components met
// are kept, while rings and obstacles are collected from the whole tree.
void FlightPerception::Visit(GameObject& object) {
    if (!_movement) {
        if (auto* movement = object.GetComponent<MovementController>()) {
            _movement = movement;
        }
    }
    if (!_planes) {
        if (auto* planes = object.GetComponent<PlanesManager>()) {
            _planes = planes;
        }
    }
    if (!_swipe) {
        if (auto* swipe = object.GetComponent<SwipeController>()) {
            _swipe = swipe;
        }
    }
    if (auto* ring = object.GetComponent<Ring>()) {
        _rings.emplace_back(ring);
    }
    if (object.CompareTag(ObstacleTag)) {
        for (Collider* collider : object.GetComponents<Collider>()) {
            _obstacles.emplace_back(collider);
            // One track per obstacle collider, added together, so that the same index serves both
            // lists in Look.
            _tracks.emplace_back();
        }
    }
    for (const auto& child : object.children()) {
        Visit(*child);
    }
}

FlightView FlightPerception::Look(bool ahead) {
    // While the carrier or the planes are missing, the search runs on every look, so a flight that
    // appears late is found at once.
    if (_sceneHandle != Engine::Current().scenes().active().handle() ||
        ++_looksSinceSearch >= LooksPerSearch || !_movement || !_planes) {
        Search();
    }
    FlightView view;
    MovementController* movement = _movement.Get();
    PlanesManager* planes = _planes.Get();
    if (movement == nullptr || planes == nullptr) {
        return view;
    }
    const Transform& carrier = movement->transform();
    Vector3 forward = carrier.right();
    // A direction of almost no length cannot be normalised; the view then goes back with its
    // defaults.
    if (glm::length(forward) < 1e-6f) {
        return view;
    }
    Frame frame{carrier.position(), glm::normalize(forward)};

    view.flying = !movement->stopped() && movement->moving() && movement->sideMoving();
    view.sidePosition = movement->parent ? movement->parent->position().z : carrier.position().z;
    view.minSidePosition = movement->minSidePosition;
    view.maxSidePosition = movement->maxSidePosition;
    // Uses the direction before normalising, so its length still scales the speed.
    view.forwardSpeed = MovementController::ForwardSpeed * glm::length(forward);
    if (Core::ManagersSystem::ManagersHolder::Contains<SpeedController>()) {
        view.moveDuration = Core::ManagersSystem::ManagersHolder::GetManager<SpeedController>().MoveDuration;
    }
    view.livePlanes = planes->PlanesCount();
    view.logicalCount = planes->bonusManager().PlanesCount();

    // Every slot is measured with the size of a live plane, as the planes all share one template.
    Vector3 half(0);
    std::vector<bool> taken(planes->planes.size(), false);
    for (const auto& plane : planes->planeInstances()) {
        if (!plane) {
            continue;
        }
        size_t slot = size_t(plane->globalIndex());
        // A negative index turns into a huge size_t and fails this test too, so a plane without a
        // valid slot is left out.
        if (slot < taken.size()) {
            taken[slot] = true;
            view.planeSlots.push_back(int(slot));
        }
        if (const auto* collider = plane->gameObject().GetComponentInChildren<Collider>()) {
            // The largest: a plane that is still growing in is not yet its full size.
            ColliderBounds bounds = ColliderBounds::Of(*collider);
            half = glm::max(half, (bounds.max - bounds.min) * 0.5f);
        }
    }
    // No live plane had a collider to measure, so a cube of side 1 stands in.
    if (half == Vector3(0)) {
        half = Vector3(0.5f);
    }
    // After the start the carrier climbs to its flight height within a second; plans count on it.
    float climb =
        view.flying ? std::max(0.0f, MovementController::FlightHeight - carrier.localPosition().y) : 0;
    // The rearmost edge of the slots. Rings and obstacles that end before it have been passed and
    // are dropped.
    float behind = INFINITY;
    for (size_t i = 0; i < planes->planes.size(); ++i) {
        const Transform* marker = planes->planes[i].Get();
        if (marker == nullptr) {
            continue;
        }
        Vector3 centre = marker->position();
        FlightView::Slot slot;
        slot.ahead = frame.Ahead({centre - half, centre + half});
        // Relative to the side mount, unlike the sides of rings and obstacles, which are world z.
        // Add a side position to a slot's span before comparing them.
        slot.side = {centre.z - half.z - view.sidePosition, centre.z + half.z - view.sidePosition};
        // Height as it will be once the climb ends: with 2 units left, a marker at height 1 and a
        // half size of 0.5 span 2.5 to 3.5.
        slot.height = {centre.y + climb - half.y, centre.y + climb + half.y};
        slot.taken = taken[i];
        behind = std::min(behind, slot.ahead.min);
        view.slots.push_back(slot);
    }
    if (view.slots.empty()) {
        // Without slots the carrier itself is the limit; left at infinity, it would drop every
        // ring and obstacle.
        behind = 0;
    }
    // Light looks stop before the tracks are touched, so obstacle speeds are averaged over the
    // time between full looks.
    if (!ahead) {
        return view;
    }
    double now = Time::time();

    for (const auto& handle : _rings) {
        const Ring* ring = handle.Get();
        if (ring == nullptr || !ring->gameObject().activeInHierarchy()) {
            continue;
        }
        ColliderBounds bounds = BoundsOf(ring->gameObject());
        FlightView::RingSight sight;
        sight.ahead = frame.Ahead(bounds);
        if (sight.ahead.max < behind || sight.ahead.min > _horizon) {
            continue;
        }
        sight.side = {bounds.min.z, bounds.max.z};
        sight.height = {bounds.min.y, bounds.max.y};
        sight.type = ring->bonusType;
        sight.value = ring->bonus;
        view.rings.push_back(sight);
    }
    for (size_t o = 0; o < _obstacles.size(); ++o) {
        const Collider* collider = _obstacles[o].Get();
        if (collider == nullptr || !collider->isActiveAndEnabled()) {
            // Marks the track as having no earlier position, so an obstacle that is switched on
            // again elsewhere does not seem to have raced there.
            _tracks[o].time = -1;
            continue;
        }
        std::array<Vector3, 8> corners = CornersOf(*collider);
        ColliderBounds bounds = Enclose(corners);
        Vector3 centre = (bounds.min + bounds.max) * 0.5f;
        Track& track = _tracks[o];
        Vector3 velocity(0);
        // Needs an earlier sample and time passed since, which also avoids dividing by zero when
        // two looks share a time. A centre that moved 0.3 in 0.1 seconds gives a speed of 3.
        if (track.time >= 0 && now > track.time) {
            velocity = (centre - track.centre) / float(now - track.time);
        }
        // Stored before the range tests below, so an obstacle still too far away already has a
        // history when it comes within reach.
        track = {centre, now};

        FlightView::ObstacleSight sight;
        FlightView::Box box = frame.BoxOf(bounds);
        sight.ahead = box.ahead;
        sight.side = box.side;
        sight.height = box.height;
        // A spinning part turns about its own axes at a known rate: its corners are turned forward. Any
        // other motion is taken to go on in a straight line.
        const auto* spin = collider->gameObject().GetComponentInParent<RotatingObstaclePart>();
        bool spinning = spin != nullptr && spin->isActiveAndEnabled() && glm::length(spin->direction) > 0;
        // Obstacles slower than 0.05 units per second that do not spin count as still and get no
        // future boxes.
        if (spinning || glm::length(velocity) > 0.05f) {
            FlightView::Span reach = sight.ahead;
            // The small margin keeps the last step when rounding pushes the sum over: ten
            // additions of 0.1f come to slightly more than 1. The first box, at t = 0, is the
            // present one.
            for (float t = 0; t <= FutureSeconds + 1e-4f; t += FlightView::FutureStep) {
                // Copied afresh from the measured corners, as t is the full time from now and not
                // a step.
                std::array<Vector3, 8> moved = corners;
                if (spinning) {
                    const Transform& part = spin->transform();
                    // The spin is given in the part's own axes. Going into them, turning and
                    // coming back out makes it a world rotation, applied around the part's
                    // position.
                    Quaternion turn =
                        part.rotation() * Math::Euler(spin->direction * t) * glm::inverse(part.rotation());
                    for (Vector3& corner : moved) {
                        corner = part.position() + turn * (corner - part.position());
                    }
                } else {
                    for (Vector3& corner : moved) {
                        corner += velocity * t;
                    }
                }
                FlightView::Box future = frame.BoxOf(Enclose(moved));
                reach.min = std::min(reach.min, future.ahead.min);
                reach.max = std::max(reach.max, future.ahead.max);
                sight.future.push_back(future);
            }
            // Tests the whole sweep rather than the present place: with a horizon of 30, an
            // obstacle at 40 that will come to 25 is kept.
            if (reach.max < behind || reach.min > _horizon) {
                continue;
            }
        } else if (sight.ahead.max < behind || sight.ahead.min > _horizon) {
            continue;
        }
        view.obstacles.push_back(std::move(sight));
    }
    std::sort(view.rings.begin(), view.rings.end(), NearestFirst<FlightView::RingSight>);
    std::sort(view.obstacles.begin(), view.obstacles.end(), NearestFirst<FlightView::ObstacleSight>);
    return view;
}

} // namespace App::Sim
