/*
 * Turns a camera's pose and lens settings into view and projection matrices, and uses them to
 * convert between world points and screen pixels. WorldToScreenPoint and DrawnWorldToScreenPoint
 * differ only in the view matrix they give to ToScreen. ScreenPointToRay goes the other way, from
 * the simulated pose.
 */
#include "platform/render/Camera.h"

#include "platform/device/Screen.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

namespace Platform {

Camera* Camera::Main() {
    for (GameObject* object : GameObject::FindGameObjectsWithTag("MainCamera")) {
        if (auto* camera = object->GetComponent<Camera>();
            camera != nullptr && camera->isActiveAndEnabled()) {
            return camera;
        }
    }
    return nullptr;
}

Matrix4 Camera::worldToCameraMatrix() const {
    // Camera space: x right, y up, z forward (left-handed), the camera at the origin.
    Matrix4 rotation = glm::mat4_cast(glm::inverse(transform().rotation()));
    // glm::translate multiplies on the right, so a point is first moved by the negated position
    // and then turned; scale plays no part.
    return glm::translate(rotation, -transform().position());
}

Matrix4 Camera::drawnWorldToCameraMatrix() const {
    Matrix4 rotation = glm::mat4_cast(glm::inverse(transform().drawnRotation()));
    return glm::translate(rotation, -transform().drawnPosition());
}

Matrix4 Camera::projectionMatrix() const {
    if (_orthographic) {
        float h = _orthographicSize;
        float w = h * _aspect;
        // With size 5 and aspect 0.5 the view is 5 wide and 10 high.
        return glm::orthoLH_NO(-w, w, -h, h, _near, _far);
    }
    return glm::perspectiveLH_NO(glm::radians(_fieldOfView), _aspect, _near, _far);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    return ToScreen(worldToCameraMatrix(), world);
}

Vector3 Camera::DrawnWorldToScreenPoint(const Vector3& world) const {
    return ToScreen(drawnWorldToCameraMatrix(), world);
}

Vector3 Camera::ToScreen(const Matrix4& worldToCamera, const Vector3& world) const {
    Vector4 view = worldToCamera * Vector4(world, 1);
    Vector4 clip = projectionMatrix() * view;
    // In perspective w equals the view depth, so a point level with the camera cannot be divided
    // by it.
    if (std::abs(clip.w) < 1e-8f) {
        return {0, 0, view.z};
    }
    Vector3 ndc = Vector3(clip) / clip.w;
    return {(ndc.x * 0.5f + 0.5f) * float(Screen::width()), (ndc.y * 0.5f + 0.5f) * float(Screen::height()),
            view.z};
}

void Camera::ScreenPointToRay(const Vector2& screen, Vector3& origin, Vector3& direction) const {
    Vector2 ndc(screen.x / float(Screen::width()) * 2 - 1, screen.y / float(Screen::height()) * 2 - 1);
    Matrix4 inverse = glm::inverse(projectionMatrix() * worldToCameraMatrix());
    // Depths -1 and 1 are the near and far planes of the _NO projections.
    Vector4 nearPoint = inverse * Vector4(ndc, -1, 1);
    Vector4 farPoint = inverse * Vector4(ndc, 1, 1);
    origin = Vector3(nearPoint) / nearPoint.w;
    Vector3 end = Vector3(farPoint) / farPoint.w;
    direction = glm::normalize(end - origin);
}

} // namespace Platform
