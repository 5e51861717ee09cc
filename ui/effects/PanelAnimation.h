#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Sequence.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

#include <optional>
#include <vector>

namespace UI {

// Slides a set of panels between a shown and a hidden anchored position. The component's enabled flag
// (SetEnabled) is its on switch: while it is off, nothing here moves anything. The group, when there is
// one, applies only while a slide runs; the rest of the time it is disabled.
class PanelAnimation : public Platform::Component {
public:
    PanelAnimation() { SetReceivesUpdates(false); }

    std::vector<Platform::Ref<Platform::RectTransform>> panels; // moved together
    Platform::Ref<Platform::CanvasGroup> canvasGroup;           // may be absent
    Platform::Vector3 startPosition{0, 0, 0};                   // anchored position when shown (x and y)
    Platform::Vector3 endPosition{0, 0, 0};                     // anchored position when hidden (x and y)
    float duration = 0;                                         // seconds
    std::optional<Platform::Ease> ease;                         // unset: the tweens' default ease
    bool enabledOnAwake = true;

    // Sets the enabled flag to `enabledOnAwake`; disables the group and makes it interactable.
    void Awake() override;

    // Appear and Disappear, when enabled.
    void Show();
    void Hide();
    // Slides to the shown (hidden) position and returns the slide, not yet started, for the caller to
    // extend; an empty handle while the component is disabled.
    Platform::TweenPtr<Platform::Sequence> Appear();
    Platform::TweenPtr<Platform::Sequence> Disappear();

private:
    Platform::TweenPtr<Platform::Sequence> SlideTo(const Platform::Vector3& position);
};

} // namespace UI
