/*
 * Keeps a slider and its text label in step. SetValue and Fill both change the slider and let
 * UpdateProgressLabel read the number back from it, so the label has no value of its own;
 * SetMaxValue alters the range without touching the label.
 */
#include "ui/views/SkinPreviewProgressbar.h"

#include "platform/engine/CompositeFormat.h"
#include "platform/tween/Tweens.h"

namespace UI {
using namespace Platform;

void SkinPreviewProgressbar::SetPreview(SpriteAtlas* atlas, const std::string& spriteName) {
    if (Image* image = background.Get()) {
        image->SetSprite(atlas, spriteName);
    }
    if (Image* image = foreground.Get()) {
        image->SetSprite(atlas, spriteName);
    }
}

void SkinPreviewProgressbar::SetMaxValue(int maxValue) {
    if (Slider* bar = slider.Get()) {
        bar->SetMaxValue(float(maxValue));
    }
}

void SkinPreviewProgressbar::SetValue(int value) {
    if (Slider* bar = slider.Get()) {
        bar->SetValue(float(value));
    }
    UpdateProgressLabel();
}

void SkinPreviewProgressbar::UpdateProgressLabel() {
    Slider* bar = slider.Get();
    Text* label = progressLabel.Get();
    if (bar == nullptr || label == nullptr) {
        return;
    }
    label->SetText(CompositeFormatOf(progressTextTemplate, int(bar->value())));
}

TweenPtr<Sequence> SkinPreviewProgressbar::Fill(float endValue) {
    TweenPtr<Sequence> sequence = Sequence::Create();
    if (Slider* bar = slider.Get()) {
        Ref<SkinPreviewProgressbar> self(this);
        // The label follows through OnUpdate while the tween runs; the Ref is tested there because
        // the caller holds the returned sequence and may keep it running after this bar is
        // destroyed.
        sequence->Append(Tweens::Value(*bar, endValue, fillDuration)->OnUpdate([self] {
            if (self) {
                self->UpdateProgressLabel();
            }
        }));
    }
    return sequence;
}

} // namespace UI
