/*
 * Turns a list of points into a polyline once, at construction, and then moves a transform along
 * it at an even speed. Sample fills two parallel arrays: the polyline's points and the distance
 * walked up to each. ValueAt turns eased progress into a distance, finds the piece that holds it
 * and interpolates there; Write puts the result on the transform.
 */
#include "platform/tween/PathTween.h"

#include <algorithm>

namespace Platform {

namespace {

// Gives p1 at t = 0 and p2 at t = 1; p0 and p3 only shape the tangents.
Vector3 CatmullRom(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3, float t) {
    float t2 = t * t;
    float t3 = t2 * t;
    return 0.5f * ((2.0f * p1) + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * t3);
}

} // namespace

// The base is initialised first, so points.back() is read before the vector is moved into _points.
PathTween::PathTween(Transform& target, std::vector<Vector3> points, double seconds, PathType type,
                     int resolution, bool local)
    : Tweener<Vector3>(points.empty() ? Vector3(0) : points.back(), seconds), _target(&target), _local(local),
      _points(std::move(points)) {
    if (resolution < 1) {
        throw ArgumentOutOfRangeException("A path resolution is at least 1.");
    }
    Sample(type, resolution);
}

void PathTween::Sample(PathType type, int resolution) {
    const size_t count = _points.size();
    if (type == PathType::Linear || count < 3) {
        _samples = _points;
    } else {
        // The ends continue their first and last segments, so the curve leaves and enters them straight.
        auto at = [&](ptrdiff_t i) {
            if (i < 0) {
                return 2.0f * _points[0] - _points[1];
            }
            if (size_t(i) >= count) {
                return 2.0f * _points[count - 1] - _points[count - 2];
            }
            return _points[size_t(i)];
        };
        // Each segment adds its start but not its end, which the next one adds; the last point
        // follows the loop. Three points at resolution 10 make 2 * 10 + 1 = 21 samples.
        _samples.reserve((count - 1) * size_t(resolution) + 1);
        for (size_t segment = 0; segment + 1 < count; ++segment) {
            auto i = ptrdiff_t(segment);
            for (int k = 0; k < resolution; ++k) {
                _samples.push_back(
                    CatmullRom(at(i - 1), at(i), at(i + 1), at(i + 2), float(k) / float(resolution)));
            }
        }
        _samples.push_back(_points.back());
    }
    _lengths.reserve(_samples.size());
    double total = 0;
    for (size_t i = 0; i < _samples.size(); ++i) {
        if (i > 0) {
            total += double(glm::length(_samples[i] - _samples[i - 1]));
        }
        _lengths.push_back(total);
    }
}

Vector3 PathTween::Read() const {
    return _local ? _target->localPosition() : _target->position();
}

void PathTween::Write(const Vector3& position) {
    Transform* target = _target.Get();
    if (target == nullptr || _samples.empty()) {
        return;
    }
    if (_local) {
        target->SetLocalPosition(position);
    } else {
        target->SetPosition(position);
    }
}

Vector3 PathTween::ValueAt(double progress) const {
    if (_samples.empty()) {
        return Vector3(0);
    }
    const double total = _lengths.back();
    if (_samples.size() == 1 || total <= 0) {
        return _samples.front();
    }
    if (progress == 0) {
        return _samples.front();
    }
    if (progress == 1) {
        return _samples.back();
    }
    const double distance = progress * total;
    // The segment holding `distance`; before the start and past the end the first and last one extend.
    size_t segment = size_t(std::upper_bound(_lengths.begin(), _lengths.end(), distance) - _lengths.begin());
    segment = std::clamp<size_t>(segment, 1, _samples.size() - 1);
    // After the clamp the last piece may have no length; an overshoot needs a piece with a
    // direction to extend along.
    while (segment > 1 && _lengths[segment] == _lengths[segment - 1]) {
        --segment; // skip repeated points
    }
    const double from = _lengths[segment - 1];
    const double span = _lengths[segment] - from;
    const double t = span > 0 ? (distance - from) / span : 0.0;
    return _samples[segment - 1] + (_samples[segment] - _samples[segment - 1]) * float(t);
}

} // namespace Platform
