/*
 * Builds the tweens for properties of transforms, UI elements, cameras and materials. Property and
 * AxisOf turn a pair of member functions into a getter and a setter over Object, while rotations
 * by angles and paths use tweener classes of their own. Every factory ends in TweenSystem::Launch,
 * which queues the tween for the next tween update, so settings chained on the returned handle are
 * in place before it first moves. The factories take an end value or path points and no start,
 * because Tweener reads the start in Startup, after any delay.
 */
#include "platform/tween/Tweens.h"

#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/tween/EulerTweener.h"
#include "platform/tween/PathTween.h"
#include "platform/tween/TargetTweener.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"

namespace Platform {

namespace {

// A tween of the property that `Get` reads and `Set` writes on a target of type Target.
template <class Target, auto Get, auto Set, class T>
TweenPtr<Tweener<T>> Property(Target& target, const T& endValue, double seconds) {
    // Get and Set are template arguments, so neither lambda captures anything. The downcast is
    // unchecked: the object handed in must be the Target the tween was built with.
    auto getter = [](Object& object) -> T { return (static_cast<Target&>(object).*Get)(); };
    auto setter = [](Object& object, const T& value) { (static_cast<Target&>(object).*Set)(value); };
    // The handle to the derived tweener converts to the Tweener<T> handle by a move, which leaves
    // the reference count as it was.
    return TweenSystem::Launch<TargetTweener<T>>(target, getter, setter, endValue, seconds);
}

// One axis of a vector property.
template <class Target, auto Get, auto Set, int Axis>
TweenPtr<Tweener<float>> AxisOf(Target& target, float endValue, double seconds) {
    auto getter = [](Object& object) -> float { return (static_cast<Target&>(object).*Get)()[Axis]; };
    auto setter = [](Object& object, const float& value) {
        auto& typed = static_cast<Target&>(object);
        // The whole vector is read again at each write and one component replaced, so the other
        // axes keep whatever was last written to them. A linear tween of x from 1 to 5 writes 3
        // half way and passes y and z through, which lets MoveX and MoveY run together on one
        // target. `auto` makes a copy, so changing a component does not touch the target before
        // the setter runs.
        auto vector = (typed.*Get)();
        vector[Axis] = value;
        (typed.*Set)(vector);
    };
    return TweenSystem::Launch<TargetTweener<float>>(target, getter, setter, endValue, seconds);
}

// Sets the flag on the tween that was just queued and hands the same handle back. Snapping covers
// the end value too: a tween to 2.6 finishes on 3.
template <class T>
TweenPtr<Tweener<T>> Snapping(TweenPtr<Tweener<T>> tween, bool snapping) {
    if (snapping) {
        tween->SetSnapping();
    }
    return tween;
}

} // namespace

// Writes all three components each time, so a MoveX playing on the same transform is overwritten
// or overwrites it, depending on which of the two advances later in the update.
TweenPtr<Tweener<Vector3>> Tweens::Move(Transform& target, const Vector3& position, double seconds,
                                        bool snapping) {
    return Snapping(
        Property<Transform, &Transform::position, &Transform::SetPosition>(target, position, seconds),
        snapping);
}

TweenPtr<Tweener<Vector3>> Tweens::LocalMove(Transform& target, const Vector3& position, double seconds,
                                             bool snapping) {
    return Snapping(Property<Transform, &Transform::localPosition, &Transform::SetLocalPosition>(
                        target, position, seconds),
                    snapping);
}

// The last template argument of AxisOf is the component index: 0 for x, 1 for y, 2 for z.
TweenPtr<Tweener<float>> Tweens::MoveX(Transform& target, float x, double seconds, bool snapping) {
    return Snapping(AxisOf<Transform, &Transform::position, &Transform::SetPosition, 0>(target, x, seconds),
                    snapping);
}

TweenPtr<Tweener<float>> Tweens::MoveY(Transform& target, float y, double seconds, bool snapping) {
    return Snapping(AxisOf<Transform, &Transform::position, &Transform::SetPosition, 1>(target, y, seconds),
                    snapping);
}

TweenPtr<Tweener<float>> Tweens::MoveZ(Transform& target, float z, double seconds, bool snapping) {
    return Snapping(AxisOf<Transform, &Transform::position, &Transform::SetPosition, 2>(target, z, seconds),
                    snapping);
}

TweenPtr<Tweener<float>> Tweens::LocalMoveX(Transform& target, float x, double seconds, bool snapping) {
    return Snapping(
        AxisOf<Transform, &Transform::localPosition, &Transform::SetLocalPosition, 0>(target, x, seconds),
        snapping);
}

TweenPtr<Tweener<float>> Tweens::LocalMoveY(Transform& target, float y, double seconds, bool snapping) {
    return Snapping(
        AxisOf<Transform, &Transform::localPosition, &Transform::SetLocalPosition, 1>(target, y, seconds),
        snapping);
}

TweenPtr<Tweener<float>> Tweens::LocalMoveZ(Transform& target, float z, double seconds, bool snapping) {
    return Snapping(
        AxisOf<Transform, &Transform::localPosition, &Transform::SetLocalPosition, 2>(target, z, seconds),
        snapping);
}

// Tweens a vector of angles, so the handle's start and end values are Vector3, unlike
// RotateQuaternion. The final flag is what separates this from LocalRotate.
TweenPtr<Tweener<Vector3>> Tweens::Rotate(Transform& target, const Vector3& eulerAngles, double seconds) {
    return TweenSystem::Launch<EulerTweener>(target, eulerAngles, seconds, false);
}

TweenPtr<Tweener<Vector3>> Tweens::LocalRotate(Transform& target, const Vector3& eulerAngles,
                                               double seconds) {
    return TweenSystem::Launch<EulerTweener>(target, eulerAngles, seconds, true);
}

// Interpolates with slerp along the shorter arc, so an end 270 degrees away about one axis is
// reached by turning 90 degrees the other way. Turns of more than half a circle cannot be
// expressed here.
TweenPtr<Tweener<Quaternion>> Tweens::RotateQuaternion(Transform& target, const Quaternion& rotation,
                                                       double seconds) {
    return Property<Transform, &Transform::rotation, &Transform::SetRotation>(target, rotation, seconds);
}

TweenPtr<Tweener<Quaternion>> Tweens::LocalRotateQuaternion(Transform& target, const Quaternion& rotation,
                                                            double seconds) {
    return Property<Transform, &Transform::localRotation, &Transform::SetLocalRotation>(target, rotation,
                                                                                        seconds);
}

TweenPtr<Tweener<Vector3>> Tweens::Scale(Transform& target, const Vector3& scale, double seconds) {
    return Property<Transform, &Transform::localScale, &Transform::SetLocalScale>(target, scale, seconds);
}

// Puts the same number in all three components of the end value. The start keeps its own
// proportions: from (1, 2, 1) to 2, a linear tween shows (1.5, 2, 1.5) half way.
TweenPtr<Tweener<Vector3>> Tweens::Scale(Transform& target, float uniformScale, double seconds) {
    return Scale(target, Vector3(uniformScale), seconds);
}

// The points are taken by value and moved on into the tween, so a caller that is done with its
// vector can move it in and avoid a copy.
TweenPtr<Tweener<Vector3>> Tweens::Path(Transform& target, std::vector<Vector3> points, double seconds,
                                        PathType type, int resolution) {
    return TweenSystem::Launch<PathTween>(target, std::move(points), seconds, type, resolution, false);
}

TweenPtr<Tweener<Vector3>> Tweens::LocalPath(Transform& target, std::vector<Vector3> points, double seconds,
                                             PathType type, int resolution) {
    return TweenSystem::Launch<PathTween>(target, std::move(points), seconds, type, resolution, true);
}

TweenPtr<Tweener<float>> Tweens::Fade(CanvasGroup& target, float alpha, double seconds) {
    return Property<CanvasGroup, &CanvasGroup::alpha, &CanvasGroup::SetAlpha>(target, alpha, seconds);
}

TweenPtr<Tweener<float>> Tweens::Fade(Image& target, float alpha, double seconds) {
    auto getter = [](Object& object) { return static_cast<Image&>(object).color().a; };
    auto setter = [](Object& object, const float& value) {
        auto& image = static_cast<Image&>(object);
        // The current colour is fetched at each write so that red, green and blue changed
        // meanwhile by other code survive; a colour remembered from the start would undo them.
        Color color = image.color();
        color.a = value;
        image.SetColor(color);
    };
    return TweenSystem::Launch<TargetTweener<float>>(target, getter, setter, alpha, seconds);
}

// Drives all four channels, alpha included, so it competes with a Fade on the same image. To tint
// while fading, let one of them own the alpha.
TweenPtr<Tweener<Color>> Tweens::Tint(Image& target, const Color& color, double seconds) {
    return Property<Image, &Image::color, &Image::SetColor>(target, color, seconds);
}

TweenPtr<Tweener<Vector2>> Tweens::AnchoredPosition(RectTransform& target, const Vector2& position,
                                                    double seconds, bool snapping) {
    return Snapping(
        Property<RectTransform, &RectTransform::anchoredPosition, &RectTransform::SetAnchoredPosition>(
            target, position, seconds),
        snapping);
}

// Leaves y as it finds it, so X and Y tweens with different eases can be combined on one target,
// for instance to shape an arc.
TweenPtr<Tweener<float>> Tweens::AnchoredPositionX(RectTransform& target, float x, double seconds,
                                                   bool snapping) {
    return Snapping(
        AxisOf<RectTransform, &RectTransform::anchoredPosition, &RectTransform::SetAnchoredPosition, 0>(
            target, x, seconds),
        snapping);
}

TweenPtr<Tweener<float>> Tweens::AnchoredPositionY(RectTransform& target, float y, double seconds,
                                                   bool snapping) {
    return Snapping(
        AxisOf<RectTransform, &RectTransform::anchoredPosition, &RectTransform::SetAnchoredPosition, 1>(
            target, y, seconds),
        snapping);
}

// The two anchors are separate tweens. Moving both takes one of each, with the same duration and
// ease if they are to stay in step.
TweenPtr<Tweener<Vector2>> Tweens::AnchorMin(RectTransform& target, const Vector2& anchor, double seconds) {
    return Property<RectTransform, &RectTransform::anchorMin, &RectTransform::SetAnchorMin>(target, anchor,
                                                                                            seconds);
}

TweenPtr<Tweener<Vector2>> Tweens::AnchorMax(RectTransform& target, const Vector2& anchor, double seconds) {
    return Property<RectTransform, &RectTransform::anchorMax, &RectTransform::SetAnchorMax>(target, anchor,
                                                                                            seconds);
}

// The value runs as a float and SetValue is called at every applied step. With snapping, a linear
// run from 0 to 3 in 3 seconds writes 1 at 1.4 seconds and 2 at 1.6.
TweenPtr<Tweener<float>> Tweens::Value(Slider& target, float value, double seconds, bool snapping) {
    return Snapping(Property<Slider, &Slider::value, &Slider::SetValue>(target, value, seconds), snapping);
}

TweenPtr<Tweener<float>> Tweens::FieldOfView(Camera& target, float degrees, double seconds) {
    return Property<Camera, &Camera::fieldOfView, &Camera::SetFieldOfView>(target, degrees, seconds);
}

// The offset is interpolated as plain numbers with no wrapping here: a linear tween from 0 to 3
// writes 1.5 half way.
TweenPtr<Tweener<Vector2>> Tweens::TextureOffset(Material& target, const Vector2& offset, double seconds) {
    return Property<Material, &Material::mainTextureOffset, &Material::SetMainTextureOffset>(target, offset,
                                                                                             seconds);
}

} // namespace Platform
