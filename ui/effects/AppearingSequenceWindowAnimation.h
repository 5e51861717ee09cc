#pragma once

#include "core/ui/windows/Window.h"
#include "platform/engine/Ref.h"
#include "platform/tween/Sequence.h"
#include "platform/ui/CanvasGroup.h"

#include <functional>
#include <vector>

namespace UI {

// Fades and scales a list of groups in one after another; disappears by fading the whole window. The
// open and close sounds play as soon as the motion begins; the window hears back when it has ended.
class AppearingSequenceWindowAnimation : public Core::UI::Windows::WindowAnimator {
public:
    std::vector<Platform::Ref<Platform::CanvasGroup>> appearingItems; // animated in, in list order
    // Only put in their hidden state when the animator wakes; nothing animates them.
    std::vector<Platform::Ref<Platform::CanvasGroup>> disappearingItems;
    float fadeDuration = 0.4f;
    float fadeOutValue = 0; // opacity of the items before appearing
    float fadeInValue = 1;
    float scaleDuration = 0.4f;
    float scaleValue = 1;   // uniform scale the items grow to
    float unScaleValue = 0; // uniform scale of the items before appearing
    float interval = 0.1f;  // seconds between the starts of two consecutive items
    Platform::Ref<Platform::CanvasGroup> windowCanvasGroup;
    float disappearDuration = 0.3f;
    float disappearFadeOutValue = 0;

    // Puts every item, appearing and disappearing, at `fadeOutValue` and `unScaleValue`.
    void Awake() override;
    void Appear(std::function<void()> callback) override;
    void Disappear(std::function<void()> callback) override;

private:
    // Every item fades to `opacity` and scales to `scale`, item i starting at `interval` x i.
    Platform::TweenPtr<Platform::Sequence>
    ItemAnimation(const std::vector<Platform::Ref<Platform::CanvasGroup>>& items, float opacity,
                  float scale) const;
};

} // namespace UI
