#pragma once

#include "platform/engine/Transform.h"
#include "platform/tween/Tweener.h"

namespace Platform {

// A rotation to Euler angles in degrees, world or local. The tween runs on the three angles, and each
// takes the shorter way from where it starts (never more than 180 degrees), so a turn to 350 from 10
// goes back through 0.
class EulerTweener final : public Tweener<Vector3> {
public:
    EulerTweener(Transform& target, const Vector3& eulerAngles, double seconds, bool local)
        : Tweener<Vector3>(eulerAngles, seconds), _target(&target), _local(local) {}

protected:
    Vector3 Read() const override { return _local ? _target->localEulerAngles() : _target->eulerAngles(); }
    void Write(const Vector3& angles) override {
        if (Transform* target = _target.Get()) {
            if (_local) {
                target->SetLocalEulerAngles(angles);
            } else {
                target->SetEulerAngles(angles);
            }
        }
    }
    bool TargetAlive() const override { return _target.Get() != nullptr; }
    void Startup() override {
        Tweener<Vector3>::Startup();
        for (int axis = 0; axis < 3; ++axis) {
            _end[axis] = _start[axis] + Math::DeltaAngle(_start[axis], _end[axis]);
        }
    }

private:
    Ref<Transform> _target;
    bool _local;
};

} // namespace Platform
