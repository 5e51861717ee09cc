#pragma once

#include "core/registry/ManagerReference.h"
#include "gameplay/flight/SpeedController.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"

#include <vector>

namespace Gameplay::Fly {

class SwipeController;

// Flies the carrier forward at a fixed speed and slides its side mount after the finger, every
// physics step.
class MovementController : public Platform::Component {
public:
    static constexpr float ForwardSpeed = 50; // world units per second
    static constexpr float FlightHeight = 27; // local y the carrier climbs to when the level starts

    // Where the side mount heads for the swipe direction `dir`: negative toward the minimum, positive
    // toward the maximum, 0 holds at `current`.
    static float SideTarget(int dir, float current, float minSide, float maxSide) {
        return dir < 0 ? minSide : dir > 0 ? maxSide : current;
    }

    // Designer fields.
    Platform::Ref<SwipeController> swipeController;
    Platform::Ref<Platform::Transform> parent; // the side mount
    float minSidePosition = -10;
    float maxSidePosition = 10;
    float sidePositionResetDuration = 2;

    void Play();
    void Stop();
    void Finish();
    void SetPath(std::vector<Platform::Ref<Platform::Transform>> points) { _wayPoints = std::move(points); }
    void SetFinish(Platform::Ref<Platform::Transform> finish) { _finishPoint = finish; }

    void FixedUpdate() override;

    bool stopped() const { return _stopped; }
    bool moving() const { return _moving; }
    bool sideMoving() const { return _sideMoving; }

private:
    bool _stopped = true;
    bool _moving = false;
    bool _sideMoving = false;
    Platform::Vector3 _velocity{0, 0, 0};
    std::vector<Platform::Ref<Platform::Transform>> _wayPoints;
    Platform::Ref<Platform::Transform> _finishPoint;
    Core::ManagersSystem::ManagerReference<SpeedController> _speedController;
};

} // namespace Gameplay::Fly
