/*
 * A sphere-shaped collider that keeps its radius and calls ShapeChanged whenever the radius is
 * set.
 */
#pragma once

#include "platform/physics/Collider.h"

namespace Platform {

class SphereCollider final : public Collider {
public:
    float radius() const { return _radius; }
    void SetRadius(float radius) {
        _radius = radius;
        ShapeChanged();
    }

private:
    float _radius = 0.5f;
};

} // namespace Platform
