#pragma once

#include "core/ui/windows/Window.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"
#include "platform/ui/CanvasGroup.h"

#include <functional>

namespace UI {

// The level fail window's motion: the retry button grows in, the window fades out. The sounds play and
// the window hears back when each motion ends.
class LevelFailWindowAnimation : public Core::UI::Windows::WindowAnimator {
public:
    Platform::Ref<Platform::Transform> retryButton;
    float retryButtonScaleValue = 1;
    float retryButtonScaleDuration = 0.3f;
    float retryButtonUnScaleValue = 0;                // the button's uniform scale before appearing
    Platform::Ref<Platform::CanvasGroup> canvasGroup; // the whole window
    float fadeOutValue = 0;
    float fadeOutDuration = 0.3f;

    // Shrinks the retry button to `retryButtonUnScaleValue`.
    void Awake() override;
    void Appear(std::function<void()> callback) override;
    void Disappear(std::function<void()> callback) override;
};

} // namespace UI
