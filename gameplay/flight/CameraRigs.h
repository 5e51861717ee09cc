#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/render/Camera.h"
#include "platform/tween/Sequence.h"
#include "platform/ui/CanvasScaler.h"

#include <vector>

namespace Gameplay::Fly {

class FinishLine;
class PlanesManager;

// Follows the plane group's carrier with a soft lag, keeping the offset it had when following began.
class CameraMovement : public Platform::Component {
public:
    Platform::Ref<Platform::GameObject> player;
    float moveSpeed = 5; // fraction of the gap closed per second

    void SetPlayer(Platform::GameObject* newPlayer);
    void OnEnable() override;
    void FixedUpdate() override;
    Platform::Vector3 cameraOffset() const { return _cameraOffset; }

private:
    void TakeOffset();
    Platform::Vector3 _cameraOffset{0, 0, 0};
};

// The flight camera's three framings: start view, game view (then following), end view.
class CameraController : public Platform::Component {
public:
    Platform::Ref<CameraMovement> cameraMovement;
    float startDuration = 1;
    Platform::Vector3 startPosition{0, 0, 0};
    Platform::Vector3 startRotation{0, 0, 0};
    float startFieldOfView = 60;
    float gameDuration = 1;
    Platform::Vector3 gamePosition{0, 0, 0};
    Platform::Vector3 gameRotation{0, 0, 0};
    float gameFieldOfView = 60;
    float endFieldOfView = 54.5f;
    Platform::Vector3 endPosition{0, 0, 0};
    Platform::Vector3 endDisplacement{0, 0, 0};
    Platform::Vector3 endRotation{0, 0, 0};
    float endDuration = 1.5f;

    void Awake() override;
    void ShowStartView();
    void ShowGameView();
    void ShowEndView();

private:
    Platform::TweenPtr<Platform::Sequence> Move(const Platform::Vector3& position,
                                                const Platform::Vector3& rotation, float fieldOfView,
                                                float duration);
    Platform::Ref<Platform::Camera> _camera;
    Platform::TweenPtr<Platform::Sequence> _sequence;
};

// Widens or narrows the field of view with the number of planes, until the finish.
class CameraViewController : public Platform::Component {
public:
    Platform::Ref<Platform::Camera> targetCamera;
    float distanceChangeDuration = 0.75f;
    Platform::Ref<PlanesManager> planesManager;
    std::vector<int> planesCounts;
    std::vector<float> cameraDistance;
    Platform::Ref<FinishLine> finishLine;

    void Awake() override;
    void OnDestroy() override;
    // The field of view for a plane count: the first threshold at or above it; past the last one the
    // last field of view holds.
    float FieldOfViewFor(int planes) const;

private:
    void OnPlanesUpdated();
    void OnFinished() { _enabled = false; }
    Platform::TweenPtr<Platform::Sequence> _sequence;
    bool _enabled = true;
};

// Chooses an orthographic camera's size from the screen's shape.
class OrthographicSizeController : public Platform::Component {
public:
    float keyAspectRatio = 0.5f;
    float narrowSize = 5;
    float wideSize = 5;
    Platform::Ref<Platform::Camera> mCamera;

    float CameraSize() const;
    void Awake() override;
};

// Chooses the interface canvas's width-or-height match from the screen's shape.
class CanvasScaleController : public Platform::Component {
public:
    Platform::Ref<Platform::CanvasScaler> canvasScaler;
    float keyAspectRatio = 0.5f;
    float matchNarrowScreen = 0;
    float matchWideScreen = 1;
    Platform::Ref<Platform::Camera> mCamera;

    void Awake() override;
};

} // namespace Gameplay::Fly
