#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace Platform {

// What the renderer draws the scene through. The field of view is vertical, in degrees; an
// orthographic camera uses `orthographicSize` (half the view's height in world units) instead. The
// aspect is the view's width divided by its height; the render back end sets it from the screen.
class Camera : public Component {
public:
    Camera() { SetReceivesUpdates(false); }

    float fieldOfView() const { return _fieldOfView; }
    void SetFieldOfView(float degrees) { _fieldOfView = degrees; }
    bool orthographic() const { return _orthographic; }
    void SetOrthographic(bool orthographic) { _orthographic = orthographic; }
    float orthographicSize() const { return _orthographicSize; }
    void SetOrthographicSize(float size) { _orthographicSize = size; }
    float aspect() const { return _aspect; }
    void SetAspect(float aspect) { _aspect = aspect; }
    float nearClipPlane() const { return _near; }
    float farClipPlane() const { return _far; }
    void SetClipPlanes(float nearPlane, float farPlane) {
        _near = nearPlane;
        _far = farPlane;
    }

    // The camera tagged "MainCamera" in the loaded scenes, or null.
    static Camera* Main();

    // Left-handed view and projection (the view looks along +z).
    Matrix4 worldToCameraMatrix() const;
    Matrix4 projectionMatrix() const;
    // Screen pixels (x right, y up, origin bottom left) of a world point; z is the distance along the
    // view direction (negative behind the camera).
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    // The same, from where the camera is drawn this frame (`Transform::drawnLocalToWorldMatrix`): what
    // the renderer draws through, and what places anything on screen over the drawn world. Game rules
    // and picking use the simulated ones above.
    Matrix4 drawnWorldToCameraMatrix() const;
    Vector3 DrawnWorldToScreenPoint(const Vector3& world) const;
    // The ray from the camera through a screen pixel: origin on the near plane, unit direction.
    void ScreenPointToRay(const Vector2& screen, Vector3& origin, Vector3& direction) const;

private:
    Vector3 ToScreen(const Matrix4& worldToCamera, const Vector3& world) const;

    float _fieldOfView = 60;
    bool _orthographic = false;
    float _orthographicSize = 5;
    float _aspect = 9.0f / 16.0f; // a phone held upright, until the screen says otherwise
    float _near = 0.3f;
    float _far = 1000;
};

} // namespace Platform
