#pragma once

#include "platform/engine/Component.h"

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

private:
    float _fieldOfView = 60;
    bool _orthographic = false;
    float _orthographicSize = 5;
    float _aspect = 9.0f / 16.0f; // a phone held upright, until the screen says otherwise
};

} // namespace Platform
