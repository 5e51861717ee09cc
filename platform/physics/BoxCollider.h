#pragma once

#include "platform/physics/Collider.h"

namespace Platform {

class BoxCollider final : public Collider {
public:
    // Full edge lengths in the object's own space.
    Vector3 size() const { return _size; }
    void SetSize(const Vector3& size) {
        _size = size;
        ShapeChanged();
    }

private:
    Vector3 _size{1, 1, 1};
};

} // namespace Platform
