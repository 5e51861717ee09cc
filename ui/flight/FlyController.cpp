/*
 * Awake lays out the whole intro as one sequence: cover fade, pause, plane turn with the camera
 * move, then hiding the cover and attaching the follower. The steps that touch scene objects are
 * small methods run as callbacks, each checking its own references, so a scene without a cover,
 * camera or plane skips just that part.
 */
#include "ui/flight/FlyController.h"

#include "core/registry/ManagersHolder.h"
#include "gameplay/flight/BonusManager.h"
#include "gameplay/flight/CameraRigs.h"
#include "platform/engine/GameObject.h"
#include "platform/tween/Tweens.h"

namespace Gameplay::Fly {
using namespace Platform;

void FlyController::Awake() {
    Core::ManagersSystem::ManagersHolder::AddManager(std::make_shared<BonusManager>(), *this);
    // Without a cover the intro starts with the pause.
    _sequence = startFader ? startFader->ShowAnimation() : Sequence::Create();
    _sequence->AppendInterval(PauseAfterFade);
    _sequence->AppendCallback([this] { TurnPlanes(); });
    if (targetCamera) {
        Transform& camera = targetCamera->transform();
        // The three camera tweens are joined and run side by side; the steps appended after them
        // wait until they end.
        _sequence->Join(Tweens::LocalMove(camera, startPosition, cameraStartDuration));
        _sequence->Join(Tweens::LocalRotate(camera, startRotation, cameraStartDuration));
        _sequence->Join(Tweens::FieldOfView(*targetCamera, startFieldOfView, cameraStartDuration));
    }
    _sequence->AppendCallback([this] { HideFader(); });
    _sequence->AppendCallback([this] { FollowPlane(); });
    _sequence->SetLink(this);
}

void FlyController::OnDestroy() {
    // The callbacks hold a plain `this`, so the sequence must not outlive the component.
    if (_sequence) {
        _sequence->Kill();
    }
}

void FlyController::TurnPlanes() {
    if (plane) {
        // Detached before turning: without a parent, the local rotation below is a rotation in the
        // scene's own axes.
        plane->SetParent(nullptr, true);
        Tweens::LocalRotate(*plane, PlaneRotation, PlaneTurnDuration);
    }
    if (startPlane) {
        Tweens::LocalRotate(*startPlane, StartPlaneRotation, PlaneTurnDuration);
    }
}

void FlyController::HideFader() {
    if (startFader) {
        startFader->gameObject().SetActive(false);
    }
}

void FlyController::FollowPlane() {
    if (targetCamera && plane) {
        // The follower is added only now, after the intro's camera tweens have ended.
        targetCamera->gameObject().AddComponent<CameraMovement>()->SetPlayer(&plane->gameObject());
    }
}

} // namespace Gameplay::Fly
