#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/TweenPtr.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/Text.h"

#include <string>

namespace UI {

// The bonus skin's progress bar of the level complete window: the skin's picture twice (a dim
// background and the foreground that the bar uncovers), a slider holding the progress and a label such
// as "40%". Every part may be left empty; what acts on an empty part does nothing.
class SkinPreviewProgressbar : public Platform::Component {
public:
    // Designer fields.
    Platform::Ref<Platform::Image> background;
    Platform::Ref<Platform::Image> foreground;
    Platform::Ref<Platform::Slider> slider;
    float fillDuration = 0.7f; // seconds
    Platform::Ref<Platform::Text> progressLabel;
    // One placeholder: the slider's value, truncated towards zero.
    std::string progressTextTemplate = "{0}%";

    SkinPreviewProgressbar() { SetReceivesUpdates(false); }

    // Shows the skin's picture, sprite `spriteName` of `atlas`, in both images.
    void SetPreview(Platform::SpriteAtlas* atlas, const std::string& spriteName);
    void SetMaxValue(int maxValue);
    void SetValue(int value);
    void UpdateProgressLabel();
    // The slider's value tweened to `endValue` over fillDuration with the label following it; an empty
    // sequence without a slider. The caller places it in its own sequence.
    Platform::TweenPtr<Platform::Sequence> Fill(float endValue);
};

} // namespace UI
