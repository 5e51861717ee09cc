/*
 * Checks a preview bar made of a picture, a slider and a percentage label, with its parts and
 * without them. MakeBar builds the bar and keeps the parts in the fixture's fields, so a test can
 * compare the slider with the text the bar wrote. The fill test steps simulated time; with a
 * linear default ease, the slider's share of its range equals the share of the duration that has
 * passed.
 */
#include "platform/engine/GameObject.h"
#include "platform/tween/Easing.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/Text.h"
#include "support/EngineFixture.h"
#include "ui/views/SkinPreviewProgressbar.h"

#include <string>

using namespace Platform;
using UI::SkinPreviewProgressbar;

namespace {

// A bar with every part filled in, or with none; linear eases so that values at known times are easy to
// state.
class SkinPreviewProgressbarTest : public Testing::EngineTest {
protected:
    Image* background = nullptr;
    Image* foreground = nullptr;
    Slider* slider = nullptr;
    Text* label = nullptr;

    // The default ease is global, so TearDown has to put OutQuad back, or later tests in the same
    // process would run with linear motion.
    void SetUp() override { Easing::SetDefault(Ease::Linear); }
    void TearDown() override {
        Easing::SetDefault(Ease::OutQuad);
        EngineTest::TearDown();
    }

    static GameObject* Element(const char* name, Transform* parent) {
        return GameObject::CreateWith(std::make_unique<RectTransform>(), name, parent);
    }
    // Without parts the bar's references stay empty, and so do the fixture's pointers, which such
    // a test must not use.
    SkinPreviewProgressbar* MakeBar(bool withParts = true) {
        auto* root = Element("SkinPreviewProgressbar", nullptr);
        auto* bar = root->AddComponent<SkinPreviewProgressbar>();
        if (withParts) {
            background = Element("Background", &root->transform())->AddComponent<Image>();
            foreground = Element("Foreground", &root->transform())->AddComponent<Image>();
            slider = Element("Slider", &root->transform())->AddComponent<Slider>();
            label = Element("Label", &root->transform())->AddComponent<Text>();
            bar->background = background;
            bar->foreground = foreground;
            bar->slider = slider;
            bar->progressLabel = label;
        }
        return bar;
    }
};

TEST_F(SkinPreviewProgressbarTest, SetsPictureRangeAndValueWithTheLabelTruncated) {
    SpriteAtlas atlas;
    atlas.Add("bomb_4", {64, 64});
    SkinPreviewProgressbar* bar = MakeBar();
    bar->SetPreview(&atlas, "bomb_4");
    EXPECT_EQ(background->spriteName(), "bomb_4");
    EXPECT_EQ(foreground->spriteName(), "bomb_4");

    bar->SetMaxValue(100);
    bar->SetValue(40);
    EXPECT_FLOAT_EQ(slider->maxValue(), 100);
    EXPECT_FLOAT_EQ(slider->value(), 40);
    EXPECT_EQ(label->text(), "40%");

    // The slider is moved without going through the bar, so the label is refreshed by hand. 59.7
    // is cut to 59, where rounding would give 60.
    slider->SetValue(59.7f);
    bar->UpdateProgressLabel();
    EXPECT_EQ(label->text(), "59%"); // towards zero, not rounded

    bar->progressTextTemplate = "x{0}";
    bar->SetValue(100);
    EXPECT_EQ(label->text(), "x100");
}

TEST_F(SkinPreviewProgressbarTest, FillTweensTheSliderOverItsDurationWithTheLabelFollowing) {
    SkinPreviewProgressbar* bar = MakeBar();
    bar->fillDuration = 1;
    bar->SetMaxValue(100);
    bar->SetValue(0);
    TweenPtr<Sequence> fill = bar->Fill(100);
    EXPECT_FLOAT_EQ(slider->value(), 0); // runs from the next update on
    // After 0.597 s of a 1 s linear fill to 100, the slider stands at 59.7.
    engine->Step(0.597);
    EXPECT_NEAR(slider->value(), 59.7f, 1e-3f);
    EXPECT_EQ(label->text(), "59%");
    for (int i = 0; i < 5; ++i) {
        Frame(0.05);
        EXPECT_EQ(label->text(), std::to_string(int(slider->value())) + "%");
    }
    // 0.597 s plus five frames of 0.05 s makes 0.847 s, so this half second runs past the end of
    // the fill.
    engine->RunFor(0.5);
    EXPECT_FLOAT_EQ(slider->value(), 100);
    EXPECT_EQ(label->text(), "100%");
    EXPECT_TRUE(fill->IsComplete());
}

TEST_F(SkinPreviewProgressbarTest, EmptyPartsAreLeftAloneAndFillGivesAnEmptySequence) {
    SkinPreviewProgressbar* bar = MakeBar(false);
    SpriteAtlas atlas;
    bar->SetPreview(&atlas, "bomb_4");
    bar->SetMaxValue(100);
    bar->SetValue(40);
    bar->UpdateProgressLabel();
    // Fill still returns a sequence, of zero length, so a caller can use the result without a null
    // check.
    TweenPtr<Sequence> fill = bar->Fill(60);
    ASSERT_TRUE(fill);
    EXPECT_DOUBLE_EQ(fill->Duration(), 0);

    // A label without a slider has nothing to show.
    auto* text = Element("Label", nullptr)->AddComponent<Text>();
    text->SetText("unchanged");
    bar->progressLabel = text;
    bar->SetValue(40);
    EXPECT_EQ(text->text(), "unchanged");
}

} // namespace
