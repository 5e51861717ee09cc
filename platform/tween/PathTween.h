#pragma once

#include "platform/engine/Transform.h"
#include "platform/tween/PathType.h"
#include "platform/tween/Tweener.h"

#include <vector>

namespace Platform {

// Moves a transform along a path through `points`, in full 3D, at an even speed along the path: the
// eased progress is a fraction of the path's length. The path starts at the first point (the transform
// jumps there when the tween starts) and ends at the last; the rotation is left alone. A curved path is
// measured with `resolution` samples per segment; straight segments are exact.
class PathTween final : public Tweener<Vector3> {
public:
    PathTween(Transform& target, std::vector<Vector3> points, double seconds, PathType type, int resolution,
              bool local);

    const std::vector<Vector3>& points() const { return _points; }
    // Length of the path in world units (local units for a local path).
    double length() const { return _lengths.empty() ? 0.0 : _lengths.back(); }

protected:
    Vector3 Read() const override;
    void Write(const Vector3& position) override;
    Vector3 ValueAt(double progress) const override;
    bool TargetAlive() const override { return _target.Get() != nullptr; }
    void Startup() override {}

private:
    void Sample(PathType type, int resolution);

    Ref<Transform> _target;
    bool _local;
    std::vector<Vector3> _points;
    std::vector<Vector3> _samples; // the path as a polyline
    std::vector<double> _lengths;  // distance along the path at each sample
};

} // namespace Platform
