#pragma once

#include "platform/engine/Math.h"
#include "platform/tween/FunctionTweener.h"
#include "platform/tween/PathType.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/TweenSystem.h"
#include "platform/tween/Tweener.h"

#include <functional>
#include <type_traits>
#include <vector>

namespace Platform {

class Camera;
class CanvasGroup;
class Image;
class Material;
class RectTransform;
class Slider;
class Transform;

// Tweens of the properties game code animates. Each goes from the property's value when the tween
// starts to the given end, over `seconds`, with the default ease unless told otherwise, and starts on
// the next tween update:
//     _tween = Tweens::Scale(transform(), 0.95f, 0.1)->SetEase(Ease::InOutSine)->OnComplete(...);
// The tween is tied to its target: once the target is destroyed it dies quietly. Rotations to Euler
// angles (degrees) turn each angle the shorter way, never more than 180 degrees; the quaternion forms
// turn along the shortest arc. Scale, Fade and Value act on local scale, opacity and slider value.
class Tweens {
public:
    Tweens() = delete;

    // Transform: world and local position, one axis of it, rotation, scale.
    static TweenPtr<Tweener<Vector3>> Move(Transform& target, const Vector3& position, double seconds,
                                           bool snapping = false);
    static TweenPtr<Tweener<Vector3>> LocalMove(Transform& target, const Vector3& position, double seconds,
                                                bool snapping = false);
    static TweenPtr<Tweener<float>> MoveX(Transform& target, float x, double seconds, bool snapping = false);
    static TweenPtr<Tweener<float>> MoveY(Transform& target, float y, double seconds, bool snapping = false);
    static TweenPtr<Tweener<float>> MoveZ(Transform& target, float z, double seconds, bool snapping = false);
    static TweenPtr<Tweener<float>> LocalMoveX(Transform& target, float x, double seconds,
                                               bool snapping = false);
    static TweenPtr<Tweener<float>> LocalMoveY(Transform& target, float y, double seconds,
                                               bool snapping = false);
    static TweenPtr<Tweener<float>> LocalMoveZ(Transform& target, float z, double seconds,
                                               bool snapping = false);
    static TweenPtr<Tweener<Vector3>> Rotate(Transform& target, const Vector3& eulerAngles, double seconds);
    static TweenPtr<Tweener<Vector3>> LocalRotate(Transform& target, const Vector3& eulerAngles,
                                                  double seconds);
    static TweenPtr<Tweener<Quaternion>> RotateQuaternion(Transform& target, const Quaternion& rotation,
                                                          double seconds);
    static TweenPtr<Tweener<Quaternion>> LocalRotateQuaternion(Transform& target, const Quaternion& rotation,
                                                               double seconds);
    static TweenPtr<Tweener<Vector3>> Scale(Transform& target, const Vector3& scale, double seconds);
    static TweenPtr<Tweener<Vector3>> Scale(Transform& target, float uniformScale, double seconds);

    // Through `points` (world or local positions) along a path of `type`; see PathTween.
    static TweenPtr<Tweener<Vector3>> Path(Transform& target, std::vector<Vector3> points, double seconds,
                                           PathType type = PathType::Linear, int resolution = 10);
    static TweenPtr<Tweener<Vector3>> LocalPath(Transform& target, std::vector<Vector3> points,
                                                double seconds, PathType type = PathType::Linear,
                                                int resolution = 10);

    // Interface: opacity of a group or an image, an image's colour (alpha included), a rectangle's
    // anchored position (or one axis of it) and anchors, a slider's value.
    static TweenPtr<Tweener<float>> Fade(CanvasGroup& target, float alpha, double seconds);
    static TweenPtr<Tweener<float>> Fade(Image& target, float alpha, double seconds);
    static TweenPtr<Tweener<Color>> Tint(Image& target, const Color& color, double seconds);
    static TweenPtr<Tweener<Vector2>> AnchoredPosition(RectTransform& target, const Vector2& position,
                                                       double seconds, bool snapping = false);
    static TweenPtr<Tweener<float>> AnchoredPositionX(RectTransform& target, float x, double seconds,
                                                      bool snapping = false);
    static TweenPtr<Tweener<float>> AnchoredPositionY(RectTransform& target, float y, double seconds,
                                                      bool snapping = false);
    static TweenPtr<Tweener<Vector2>> AnchorMin(RectTransform& target, const Vector2& anchor, double seconds);
    static TweenPtr<Tweener<Vector2>> AnchorMax(RectTransform& target, const Vector2& anchor, double seconds);
    static TweenPtr<Tweener<float>> Value(Slider& target, float value, double seconds, bool snapping = false);

    // Rendering: a camera's vertical field of view in degrees; a material's main texture offset.
    static TweenPtr<Tweener<float>> FieldOfView(Camera& target, float degrees, double seconds);
    static TweenPtr<Tweener<Vector2>> TextureOffset(Material& target, const Vector2& offset, double seconds);

    // Any value of a supported type (float, int, Vector2, Vector3, Quaternion, Color) through a getter
    // and a setter; the getter's type is the tween's. Nothing tracks what they touch: SetLink the tween
    // to that object.
    //     Tweens::To([this] { return _count; }, [this](int count) { Show(count); }, target, 0.4)
    template <class Getter, class Setter>
    static TweenPtr<Tweener<std::decay_t<std::invoke_result_t<Getter&>>>>
    To(Getter getter, Setter setter, const std::decay_t<std::invoke_result_t<Getter&>>& endValue,
       double seconds) {
        using T = std::decay_t<std::invoke_result_t<Getter&>>;
        static_assert(std::is_same_v<T, float> || std::is_same_v<T, int> || std::is_same_v<T, Vector2> ||
                          std::is_same_v<T, Vector3> || std::is_same_v<T, Quaternion> ||
                          std::is_same_v<T, Color>,
                      "tweens animate float, int, Vector2, Vector3, Quaternion or Color values");
        return TweenSystem::Launch<FunctionTweener<T>>(std::function<T()>(std::move(getter)),
                                                       std::function<void(T)>(std::move(setter)), endValue,
                                                       seconds);
    }
};

} // namespace Platform
