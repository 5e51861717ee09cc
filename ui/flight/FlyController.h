#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"
#include "platform/tween/Sequence.h"
#include "ui/effects/Fader.h"

namespace Gameplay::Fly {

// A flight intro: fades the start cover away, swaps the plane shown at the start for the flying one,
// moves the camera into place and hands it to a follower of the flying plane. Registers a ring counter
// of its own when it wakes; in a scene that also holds the plane group, the later of the two to wake is
// the registered one.
class FlyController : public Platform::Component {
public:
    FlyController() { SetReceivesUpdates(false); }

    static constexpr double PauseAfterFade = 1;      // seconds
    static constexpr double PlaneTurnDuration = 0.3; // seconds
    static inline const Platform::Vector3 PlaneRotation{-10, 90, -90};
    static inline const Platform::Vector3 StartPlaneRotation{180, 90, -270};

    // Designer fields.
    Platform::Ref<UI::Fader> startFader;
    Platform::Ref<Platform::Camera> targetCamera;
    float cameraStartDuration = 1;            // seconds
    Platform::Vector3 startPosition{0, 0, 0}; // camera local position
    Platform::Vector3 startRotation{0, 0, 0}; // camera local Euler angles
    float startFieldOfView = 60;
    Platform::Ref<Platform::Transform> plane;      // the flying plane
    Platform::Ref<Platform::Transform> startPlane; // the model shown at the start

    void Awake() override;
    void OnDestroy() override;

private:
    void TurnPlanes();
    void HideFader();
    void FollowPlane();

    Platform::TweenPtr<Platform::Sequence> _sequence;
};

} // namespace Gameplay::Fly
