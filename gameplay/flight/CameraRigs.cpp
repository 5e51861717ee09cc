/*
 * Moves and frames the cameras. CameraController tweens between views through one sequence at a
 * time and, when the game view is reached, switches on CameraMovement, which then trails the
 * player on fixed steps. CameraViewController listens to the plane group and tweens the field of
 * view until the finish line reports. The two remaining components compare the camera's aspect
 * with a key ratio once, in Awake.
 */
#include "gameplay/flight/CameraRigs.h"

#include "gameplay/flight/FinishLine.h"
#include "gameplay/flight/PlanesManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/tween/Tweens.h"

#include <algorithm>

namespace Gameplay::Fly {
using namespace Platform;

void CameraMovement::TakeOffset() {
    if (player) {
        _cameraOffset = transform().position() - player->transform().position();
    }
}

void CameraMovement::SetPlayer(GameObject* newPlayer) {
    player = newPlayer;
    TakeOffset();
}

void CameraMovement::OnEnable() {
    // Measured anew at each enabling, so that following starts from where the camera stands and
    // does not jump.
    TakeOffset();
}

void CameraMovement::FixedUpdate() {
    if (!player) {
        return;
    }
    Vector3 target = player->transform().position() + _cameraOffset;
    // With moveSpeed 5 and a step of 0.02 s, t is 0.1 and a gap of 10 shrinks to 9. The upper
    // clamp keeps a long step from overshooting the target.
    float t = std::clamp(Time::deltaTime() * moveSpeed, 0.0f, 1.0f);
    Vector3 position = transform().position();
    transform().SetPosition(position + (target - position) * t);
}

void CameraController::Awake() {
    _camera = GetComponent<Camera>();
    if (cameraMovement) {
        // Following stays off until ShowGameView ends, or FixedUpdate would pull against the view
        // tweens.
        cameraMovement->SetEnabled(false);
    }
}

TweenPtr<Sequence> CameraController::Move(const Vector3& position, const Vector3& rotation, float fieldOfView,
                                          float duration) {
    if (_sequence) {
        _sequence->Kill();
    }
    _sequence = Sequence::Create();
    _sequence->Append(Tweens::LocalMove(transform(), position, duration));
    _sequence->Join(Tweens::Rotate(transform(), rotation, duration));
    if (_camera) {
        _sequence->Join(Tweens::FieldOfView(*_camera, fieldOfView, duration));
    }
    _sequence->SetLink(this);
    return _sequence;
}

void CameraController::ShowStartView() {
    Move(startPosition, startRotation, startFieldOfView, startDuration);
}

void CameraController::ShowGameView() {
    Move(gamePosition, gameRotation, gameFieldOfView, gameDuration)->AppendCallback([this] {
        // Detach before enabling: OnEnable takes the offset, and a camera still under a moving
        // parent would be carried by it as well as by the following.
        transform().SetParent(nullptr, true);
        if (cameraMovement) {
            cameraMovement->SetEnabled(true);
        }
    });
}

void CameraController::ShowEndView() {
    Vector3 position = transform().position();
    if (_sequence) {
        _sequence->Kill();
    }
    _sequence = Sequence::Create();
    _sequence->Append(Tweens::MoveY(transform(), endPosition.y, endDuration));
    // Height goes to an absolute value, but x is relative to where the camera stands now: from 3
    // with a displacement of 2 it ends at 5.
    _sequence->Join(Tweens::MoveX(transform(), position.x + endDisplacement.x, endDuration));
    if (_camera) {
        _sequence->Join(Tweens::FieldOfView(*_camera, endFieldOfView, endDuration));
    }
    _sequence->Join(Tweens::Rotate(transform(), endRotation, endDuration));
    _sequence->SetLink(this);
}

void CameraViewController::Awake() {
    if (planesManager) {
        planesManager->PlanesUpdated.Add(this, &CameraViewController::OnPlanesUpdated);
    }
    if (finishLine) {
        finishLine->FinishedEvent.Add(this, &CameraViewController::OnFinished);
    }
}

void CameraViewController::OnDestroy() {
    if (planesManager) {
        planesManager->PlanesUpdated.Remove(this, &CameraViewController::OnPlanesUpdated);
    }
    if (finishLine) {
        finishLine->FinishedEvent.Remove(this, &CameraViewController::OnFinished);
    }
}

float CameraViewController::FieldOfViewFor(int planes) const {
    // The first match wins, so thresholds must ascend. With counts {10, 50} and distances {60,
    // 70}, 10 planes give 60, while 11 and 51 both give 70.
    for (size_t i = 0; i < planesCounts.size() && i < cameraDistance.size(); ++i) {
        if (planesCounts[i] >= planes) {
            return cameraDistance[i];
        }
    }
    return cameraDistance.empty() ? (targetCamera ? targetCamera->fieldOfView() : 60) : cameraDistance.back();
}

void CameraViewController::OnPlanesUpdated() {
    if (!_enabled || !targetCamera || !planesManager) {
        return;
    }
    if (_sequence) {
        _sequence->Kill();
    }
    _sequence = Sequence::Create();
    _sequence->Append(Tweens::FieldOfView(*targetCamera, FieldOfViewFor(planesManager->PlanesCount()),
                                          distanceChangeDuration));
    _sequence->SetLink(this);
}

float OrthographicSizeController::CameraSize() const {
    if (!mCamera) {
        return narrowSize;
    }
    // A ratio equal to the key counts as narrow: with 0.5, a 1080 by 2160 screen is narrow and
    // 1080 by 1920 is wide.
    return mCamera->aspect() <= keyAspectRatio ? narrowSize : wideSize;
}

void OrthographicSizeController::Awake() {
    if (mCamera) {
        mCamera->SetOrthographicSize(CameraSize());
    }
}

void CanvasScaleController::Awake() {
    if (mCamera && canvasScaler) {
        canvasScaler->SetMatchWidthOrHeight(mCamera->aspect() <= keyAspectRatio ? matchNarrowScreen
                                                                                : matchWideScreen);
    }
}

} // namespace Gameplay::Fly
