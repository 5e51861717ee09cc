#pragma once

#include "platform/physics/Collider.h"

namespace Platform {

// A capsule along one of the object's axes: 0 = x, 1 = y, 2 = z. The height includes both caps.
class CapsuleCollider final : public Collider {
public:
    float radius() const { return _radius; }
    float height() const { return _height; }
    int direction() const { return _direction; }
    void SetRadius(float radius) {
        _radius = radius;
        ShapeChanged();
    }
    void SetHeight(float height) {
        _height = height;
        ShapeChanged();
    }
    void SetDirection(int axis) {
        _direction = axis < 0 || axis > 2 ? 1 : axis;
        ShapeChanged();
    }

private:
    float _radius = 0.5f;
    float _height = 2;
    int _direction = 1;
};

} // namespace Platform
