#include "platform/engine/StepInterpolator.h"

#include "platform/engine/Transform.h"

#include <glm/gtc/quaternion.hpp>

namespace Platform {

StepInterpolator::~StepInterpolator() {
    // Normally gone through OnDisable already; the transform may be gone before this.
    if (_index >= 0) {
        _live[size_t(_index)] = _live.back();
        _live[size_t(_index)]->_index = _index;
        _live.pop_back();
        _index = -1;
    }
}

void StepInterpolator::OnEnable() {
    if (_index < 0) {
        _index = int32_t(_live.size());
        _live.push_back(this);
    }
    Transform& placed = transform();
    if (placed._interpolator == nullptr) {
        placed._interpolator = this;
    }
    Snap();
}

void StepInterpolator::OnDisable() {
    Unregister();
}

void StepInterpolator::Unregister() {
    if (_index >= 0) {
        _live[size_t(_index)] = _live.back();
        _live[size_t(_index)]->_index = _index;
        _live.pop_back();
        _index = -1;
    }
    Transform& placed = transform();
    if (placed._interpolator == this) {
        placed._interpolator = nullptr;
    }
    Transform::PlacementsChanged();
}

void StepInterpolator::Snap() {
    _begun = false;
    _valid = false;
    Transform::PlacementsChanged();
}

void StepInterpolator::SnapAll() {
    for (StepInterpolator* live : _live) {
        live->_begun = false;
        live->_valid = false;
    }
    _fraction = 0;
    Transform::PlacementsChanged();
}

StepInterpolator::Pose StepInterpolator::Now() const {
    const Transform& placed = transform();
    return {placed.localPosition(), placed.localRotation(), placed.localScale()};
}

void StepInterpolator::SetDrawing(bool drawing) {
    _drawing = drawing;
    SnapAll();
}

void StepInterpolator::BeginStep() {
    if (!_drawing) {
        return;
    }
    for (StepInterpolator* live : _live) {
        live->_previous = live->Now();
        live->_begun = true;
    }
}

void StepInterpolator::EndStep() {
    if (!_drawing) {
        return;
    }
    for (StepInterpolator* live : _live) {
        // One enabled (or snapped) during the step has no pose from its start.
        if (live->_begun) {
            live->_current = live->Now();
            live->_valid = true;
            live->_begun = false;
        }
    }
    Transform::PlacementsChanged();
}

void StepInterpolator::SetStepFraction(float fraction) {
    if (!_drawing) {
        return;
    }
    _fraction = fraction;
    Transform::PlacementsChanged();
}

void StepInterpolator::DrawnLocal(Vector3& position, Quaternion& rotation, Vector3& scale) const {
    if (!_valid || _previous == _current) {
        return; // not moved by its last step (or no step known yet): drawn as it is
    }
    const float a = _fraction;
    if (Pose{position, rotation, scale} == _current) {
        position = glm::mix(_previous.position, _current.position, a);
        rotation = glm::slerp(_previous.rotation, _current.rotation, a);
        scale = glm::mix(_previous.scale, _current.scale, a);
        return;
    }
    // Moved since the step ended: drawn where it is now, less the part of the step's own motion that the
    // frame has not reached.
    const float left = 1 - a;
    position += (_previous.position - _current.position) * left;
    rotation = glm::normalize(rotation * glm::inverse(_current.rotation) *
                              glm::slerp(_previous.rotation, _current.rotation, a));
    scale += (_previous.scale - _current.scale) * left;
}

} // namespace Platform
