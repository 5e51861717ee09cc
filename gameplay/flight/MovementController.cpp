/*
 * Moves the carrier forward along its own x and slides the side mount along z, one physics step at
 * a time, as three flags direct. Play must come first, since the flags start out stopped; Finish
 * then swaps swipe steering for a return to the centre, and Stop halts both motions. The climb is
 * a separate tween that Stop leaves alone.
 */
#include "gameplay/flight/MovementController.h"

#include "gameplay/flight/SwipeController.h"
#include "platform/engine/Time.h"
#include "platform/tween/Tweens.h"

#include <algorithm>

namespace Gameplay::Fly {
using namespace Platform;

void MovementController::Play() {
    _stopped = false;
    _moving = true;
    _sideMoving = true;
    Tweens::LocalMoveY(transform(), FlightHeight, 1);
}

void MovementController::Stop() {
    _stopped = true;
}

void MovementController::Finish() {
    _sideMoving = false;
}

void MovementController::FixedUpdate() {
    if (_stopped) {
        return;
    }
    float dt = Time::deltaTime();
    if (_moving) {
        transform().Translate({ForwardSpeed * dt, 0, 0}, Space::Self);
    }
    Transform* mount = parent.Get();
    if (mount == nullptr) {
        return;
    }
    Vector3 p = mount->position();
    if (_sideMoving) {
        int dir = swipeController ? swipeController->Dir : 0;
        float targetZ = SideTarget(dir, p.z, minSidePosition, maxSidePosition);
        // The mount moves along z alone: x and y keep their place and no speed.
        float z = Math::SmoothDampAxis(_speedController->MoveDuration, dt).Step(p.z, targetZ, _velocity.z);
        mount->SetPosition({p.x, p.y, z});
    } else {
        // Covers a fraction of the remaining distance per step: with 2 and a 0.02 s step, z 10
        // becomes 9.6. The clamp keeps a long step from overshooting the centre.
        float t = std::clamp(sidePositionResetDuration * dt, 0.0f, 1.0f);
        mount->SetPosition({p.x, p.y, p.z + (0 - p.z) * t});
    }
}

} // namespace Gameplay::Fly
