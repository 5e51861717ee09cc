#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace Platform {

class Rigidbody;

// A collision shape on an object. Without a Rigidbody on it or above it, a collider is static scenery.
// Disabling the component takes it out of the world. A trigger reports OnTriggerEnter instead of
// colliding.
class Collider : public Component {
public:
    ~Collider() override;

    bool isTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool trigger);
    // Offset of the shape in the object's own space.
    Vector3 center() const { return _center; }
    void SetCenter(const Vector3& center);

    // The body this collider moves with: on its own object or the nearest one above it.
    Rigidbody* attachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;

protected:
    Collider() { SetReceivesUpdates(false); }
    // The shape's size changed: rebuild it.
    void ShapeChanged();

private:
    bool _isTrigger = false;
    Vector3 _center{0, 0, 0};
};

} // namespace Platform
