#pragma once

#include "core/ui/windows/Window.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Sequence.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"

#include <functional>
#include <optional>
#include <vector>

namespace UI {

// Scales the window's elements in one after another while the dimmer and the content panel fade, and
// keeps the window's input blocked until the motion is over. The open and close sounds play, and the
// window hears back, when the last step of the motion ends. At most one motion runs: a new Appear or
// Disappear kills the running one, whose callbacks then never run.
class QueuedScaleWindowAnimation : public Core::UI::Windows::WindowAnimator {
public:
    Platform::Ref<Platform::CanvasGroup> canvasGroup;
    std::vector<Platform::Ref<Platform::Transform>> elements; // in the order they appear

    float appearInterval = 0;                 // seconds between the starts of two consecutive elements
    float appearDuration = 0;                 // seconds
    float appearValue = 0;                    // uniform scale
    std::optional<Platform::Ease> appearEase; // unset: the tweens' default ease
    float disappearInterval = 0;
    float disappearDuration = 0;
    float disappearValue = 0;
    std::optional<Platform::Ease> disappearEase;

    Platform::Ref<Platform::Image> background; // the full-screen dimmer
    float backgroundFadeDuration = 0.3f;
    float backgroundFadeInValue = 0.35f;
    float backgroundFadeOutValue = 0;

    Platform::Ref<Platform::CanvasGroup> contentBackground; // the panel behind the elements
    float contentFadeDuration = 0.3f;
    float contentFadeInValue = 1;
    float contentFadeOutValue = 0;

    void Appear(std::function<void()> callback) override;
    void Disappear(std::function<void()> callback) override;

private:
    // Replaces the running motion with a fresh one in `_sequence`, steps placed, not yet started.
    void BuildScaleSequence(float interval, float value, float duration, std::optional<Platform::Ease> ease,
                            float backgroundOpacity, float contentOpacity);
    void SetInteractable(bool interactable);

    Platform::TweenPtr<Platform::Sequence> _sequence;
};

} // namespace UI
