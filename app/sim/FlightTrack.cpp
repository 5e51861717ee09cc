/*
 * Records a flight into the LevelResult as timed samples plus the rings taken. Observe looks up
 * the carrier, plane manager and rings until they turn up, waits for the first flying frame to fix
 * the start time, then samples on a fixed schedule. Ring events arrive separately through handlers
 * that write to a shared record, which End closes and copies into the result.
 */
#include "app/sim/FlightTrack.h"

#include "gameplay/flight/MovementController.h"
#include "gameplay/flight/PlanesManager.h"
#include "gameplay/flight/Ring.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

namespace App::Sim {
using namespace Platform;
using Gameplay::Fly::BonusType;
using Gameplay::Fly::MovementController;
using Gameplay::Fly::PlanesManager;
using Gameplay::Fly::Ring;

namespace {

const char* TypeName(BonusType type) {
    switch (type) {
    case BonusType::Add:
        return "Add";
    case BonusType::Subtract:
        return "Subtract";
    case BonusType::Multiply:
        return "Multiply";
    case BonusType::Divide:
        return "Divide";
    }
    return "Add";
}

// Takes the first match in root order; null when there is none, so Observe tries again on its next
// call.
template <class T>
T* Find(SceneContent& scene) {
    for (GameObject* root : scene.GetRootGameObjects()) {
        if (T* found = root->GetComponentInChildren<T>()) {
            return found;
        }
    }
    return nullptr;
}

} // namespace

void FlightTrack::Observe(SceneContent& scene, double now) {
    if (_ended) {
        return;
    }
    if (!_movement) {
        _movement = Find<MovementController>(scene);
    }
    if (!_planes) {
        _planes = Find<PlanesManager>(scene);
    }
    // Stays false until a ring is seen, so an empty scene is searched again; once set, no ring
    // gets a second handler and is recorded twice.
    if (!_ringsFound) {
        // The level's rings in the order they were placed, which is the order of the level file.
        int index = 0;
        for (GameObject* root : scene.GetRootGameObjects()) {
            for (Ring* ring : root->GetComponentsInChildren<Ring>()) {
                _ringsFound = true;
                // The handler holds only a weak pointer, so an event after the track is destroyed
                // finds nothing to lock and is dropped.
                std::weak_ptr<Rings> rings = _rings;
                ring->TriggeredEvent.Add([rings, index](BonusType type, int value) {
                    auto taken = rings.lock();
                    if (taken && !taken->ended && taken->start >= 0) {
                        taken->taken.push_back({Time::time() - taken->start, index, TypeName(type), value});
                    }
                });
                ++index;
            }
        }
    }
    MovementController* movement = _movement.Get();
    if (movement == nullptr || !_planes) {
        return;
    }
    bool flying = !movement->stopped() && movement->moving() && movement->sideMoving();
    if (_start < 0) {
        if (!flying) {
            return;
        }
        _start = now;
        _rings->start = now;
        _nextSample = now;
    }
    if (now + 1e-9 >= _nextSample) {
        Sample(now);
        // Steps from the due time, not from now, so late frames don't add up: starting at 10.0, a
        // sample taken at 10.52 still leaves the next due at 11.0.
        _nextSample += SampleSeconds;
    }
}

void FlightTrack::End(double now) {
    if (_ended) {
        return;
    }
    if (_start >= 0 && _movement && _planes) {
        Sample(now);
    }
    // Rings reach the result only here; the shared flag then keeps later events out.
    _ended = true;
    _rings->ended = true;
    _result.ringsTaken = _rings->taken;
}

// Both references must be live; the callers check them first.
void FlightTrack::Sample(double now) {
    MovementController* movement = _movement.Get();
    float x = movement->transform().position().x;
    float z = movement->parent ? movement->parent->position().z : 0;
    _result.track.push_back({now - _start, _planes->PlanesCount(), x, z});
}

} // namespace App::Sim
