#pragma once

#define GLM_FORCE_XYZW_ONLY
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>

namespace Platform {

// World conventions: left-handed, x right, y up, z forward. Angles are degrees. Euler angles (x, y, z)
// rotate about z first, then x, then y, so a yaw is always applied last and in world space.
using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

struct Color {
    float r = 0, g = 0, b = 0, a = 1;

    constexpr Color() = default;
    constexpr Color(float red, float green, float blue, float alpha = 1)
        : r(red), g(green), b(blue), a(alpha) {}

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }

    friend constexpr bool operator==(const Color&, const Color&) = default;
};

namespace Math {

constexpr float Deg2Rad = 0.017453292519943295f;
constexpr float Rad2Deg = 57.29577951308232f;

inline Vector3 Forward() {
    return {0, 0, 1};
}
inline Vector3 Up() {
    return {0, 1, 0};
}
inline Vector3 Right() {
    return {1, 0, 0};
}

inline Quaternion Identity() {
    return {1, 0, 0, 0};
}

// Rotation from Euler angles in degrees, applied z, x, y.
Quaternion Euler(const Vector3& degrees);
inline Quaternion Euler(float x, float y, float z) {
    return Euler(Vector3(x, y, z));
}
// Euler angles in degrees, each in [0, 360), of a rotation; the inverse of Euler away from gimbal lock.
Vector3 ToEuler(const Quaternion& rotation);
Quaternion AngleAxis(float degrees, const Vector3& axis);
// Rotation that turns +z to face `forward` with +y as close to `up` as possible.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Up());
// Angle in degrees between two rotations.
float Angle(const Quaternion& a, const Quaternion& b);

Color Lerp(const Color& a, const Color& b, float t);
float LerpUnclamped(float a, float b, float t);
// Wraps an angle in degrees to (-180, 180].
float DeltaAngle(float from, float to);
float Clamp01(float value);
// Critically damped approach of `current` to `target` with smoothing time `smoothTime`; `velocity`
// carries the motion between calls. Never overshoots the target.
Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime,
                   float deltaTime, float maxSpeed = std::numeric_limits<float>::infinity());
bool Approximately(float a, float b);

// SmoothDamp along one axis with no speed limit, its constants worked out once for a smoothing time and
// a step length: what moves the flight's side mount, and what plans its moves ahead.
class SmoothDampAxis {
public:
    SmoothDampAxis(float smoothTime, float deltaTime);
    // One step from `current` toward `target`; `velocity` carries the motion. Never past the target.
    float Step(float current, float target, float& velocity) const;
    // How far the motion still carries, per unit of speed, while the target stays where the position is.
    float CoastPerVelocity() const;

private:
    float _omega;
    float _deltaTime;
    float _e;
};

} // namespace Math
} // namespace Platform
