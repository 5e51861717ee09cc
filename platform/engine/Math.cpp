#include "platform/engine/Math.h"

#include <algorithm>
#include <cmath>

namespace Platform::Math {

Quaternion AngleAxis(float degrees, const Vector3& axis) {
    return glm::angleAxis(degrees * Deg2Rad, glm::normalize(axis));
}

Quaternion Euler(const Vector3& degrees) {
    // q = qy * qx * qz: z is applied first. The axes are unit vectors already (normalising them gives
    // the same numbers).
    return glm::angleAxis(degrees.y * Deg2Rad, Vector3(0, 1, 0)) *
           glm::angleAxis(degrees.x * Deg2Rad, Vector3(1, 0, 0)) *
           glm::angleAxis(degrees.z * Deg2Rad, Vector3(0, 0, 1));
}

namespace {
float Wrap360(float degrees) {
    // Within a turn either way fmod gives the angle back as it is.
    float wrapped = std::abs(degrees) < 360.0f ? degrees : std::fmod(degrees, 360.0f);
    if (wrapped < 0) {
        wrapped += 360.0f;
    }
    // Keep 359.99999 from printing as 360 after rounding noise.
    return wrapped >= 360.0f ? 0.0f : wrapped;
}
} // namespace

Vector3 ToEuler(const Quaternion& rotation) {
    // For R = Ry * Rx * Rz: m12 = -sin x, m02 = sin y cos x, m22 = cos y cos x, m10 = cos x sin z,
    // m11 = cos x cos z (row, column).
    glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    auto at = [&](int row, int column) { return m[column][row]; };
    float sinX = std::clamp(-at(1, 2), -1.0f, 1.0f);
    float x = std::asin(sinX);
    float y = 0;
    float z = 0;
    if (std::abs(sinX) < 0.9999f) {
        y = std::atan2(at(0, 2), at(2, 2));
        z = std::atan2(at(1, 0), at(1, 1));
    } else {
        // Gimbal lock: put the whole turn into y.
        y = std::atan2(-at(2, 0), at(0, 0));
    }
    return {Wrap360(x * Rad2Deg), Wrap360(y * Rad2Deg), Wrap360(z * Rad2Deg)};
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
    if (glm::length(forward) < 1e-6f) {
        return Identity();
    }
    Vector3 f = glm::normalize(forward);
    Vector3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) {
        r = glm::cross(Vector3(0, 0, 1), f);
        if (glm::length(r) < 1e-6f) {
            r = {1, 0, 0};
        }
    }
    r = glm::normalize(r);
    Vector3 u = glm::cross(f, r);
    glm::mat3 basis(r, u, f); // columns: the rotated x, y and z axes
    return glm::normalize(glm::quat_cast(basis));
}

float Angle(const Quaternion& a, const Quaternion& b) {
    float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    return 2.0f * std::acos(d) * Rad2Deg;
}

Color Lerp(const Color& a, const Color& b, float t) {
    t = Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}

float DeltaAngle(float from, float to) {
    float delta = std::fmod(to - from, 360.0f);
    if (delta > 180.0f) {
        delta -= 360.0f;
    } else if (delta <= -180.0f) {
        delta += 360.0f;
    }
    return delta;
}

float Clamp01(float value) {
    return std::clamp(value, 0.0f, 1.0f);
}

bool Approximately(float a, float b) {
    return std::abs(b - a) < std::max(1e-6f * std::max(std::abs(a), std::abs(b)), 1e-6f);
}

Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime,
                   float deltaTime, float maxSpeed) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    Vector3 change = current - target;
    float maxChange = maxSpeed * smoothTime;
    if (std::isfinite(maxChange) && glm::length(change) > maxChange) {
        change = glm::normalize(change) * maxChange;
    }
    Vector3 goal = current - change;
    Vector3 temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * e;
    Vector3 result = goal + (change + temp) * e;
    // Never past the target, seen from where it started.
    if (glm::dot(target - current, result - target) > 0) {
        result = target;
        velocity = Vector3(0);
    }
    return result;
}

SmoothDampAxis::SmoothDampAxis(float smoothTime, float deltaTime) : _deltaTime(deltaTime) {
    _omega = 2.0f / std::max(0.0001f, smoothTime);
    float x = _omega * deltaTime;
    _e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
}

float SmoothDampAxis::Step(float current, float target, float& velocity) const {
    float change = current - target;
    float temp = (velocity + _omega * change) * _deltaTime;
    velocity = (velocity - _omega * temp) * _e;
    float result = target + (change + temp) * _e;
    if ((target - current) * (result - target) > 0) { // never past the target
        result = target;
        velocity = 0;
    }
    return result;
}

float SmoothDampAxis::CoastPerVelocity() const {
    // Holding, each step moves by v·dt·e and leaves v·(1 − ω·dt)·e: a geometric series.
    float decay = (1.0f - _omega * _deltaTime) * _e;
    return decay < 1 ? _deltaTime * _e / (1.0f - decay) : _deltaTime;
}

} // namespace Platform::Math
