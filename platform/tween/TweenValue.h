#pragma once

#include "platform/engine/Math.h"

#include <cmath>

namespace Platform {

// How each kind of tweened value moves between its start and its end. `t` is the eased progress: 0 and
// 1 give the ends exactly, and overshooting curves go beyond them. Snapping rounds to whole numbers.
template <class T>
struct TweenValue;

template <>
struct TweenValue<float> {
    static float Lerp(float a, float b, double t) {
        if (t == 0) {
            return a;
        }
        if (t == 1) {
            return b;
        }
        return float(double(a) + (double(b) - double(a)) * t);
    }
    static float Snap(float value) { return std::round(value); }
};

template <>
struct TweenValue<int> {
    static int Lerp(int a, int b, double t) {
        return int(std::lround(double(a) + (double(b) - double(a)) * t));
    }
    static int Snap(int value) { return value; }
};

template <>
struct TweenValue<Vector2> {
    static Vector2 Lerp(const Vector2& a, const Vector2& b, double t) {
        return {TweenValue<float>::Lerp(a.x, b.x, t), TweenValue<float>::Lerp(a.y, b.y, t)};
    }
    static Vector2 Snap(const Vector2& value) { return glm::round(value); }
};

template <>
struct TweenValue<Vector3> {
    static Vector3 Lerp(const Vector3& a, const Vector3& b, double t) {
        return {TweenValue<float>::Lerp(a.x, b.x, t), TweenValue<float>::Lerp(a.y, b.y, t),
                TweenValue<float>::Lerp(a.z, b.z, t)};
    }
    static Vector3 Snap(const Vector3& value) { return glm::round(value); }
};

template <>
struct TweenValue<Color> {
    static Color Lerp(const Color& a, const Color& b, double t) {
        return {TweenValue<float>::Lerp(a.r, b.r, t), TweenValue<float>::Lerp(a.g, b.g, t),
                TweenValue<float>::Lerp(a.b, b.b, t), TweenValue<float>::Lerp(a.a, b.a, t)};
    }
    // Colours have no whole-number grid.
    static Color Snap(const Color& value) { return value; }
};

// Rotations turn along the shortest arc between the two orientations.
template <>
struct TweenValue<Quaternion> {
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, double t) {
        if (t == 0) {
            return a;
        }
        if (t == 1) {
            return b;
        }
        return glm::normalize(glm::slerp(a, b, float(t)));
    }
    static Quaternion Snap(const Quaternion& value) { return value; }
};

} // namespace Platform
