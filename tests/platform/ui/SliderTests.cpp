/*
 * A slider without a canvas is enough to check how its value is clamped and rounded, both when the
 * value is set and when the limits or the rounding mode change.
 */
#include "platform/engine/GameObject.h"
#include "platform/ui/Slider.h"
#include "support/EngineFixture.h"

using namespace Platform;
using SliderTest = Testing::EngineTest;

namespace {

TEST_F(SliderTest, TheValueStaysInsideTheRange) {
    auto* slider = GameObject::Create("Bar")->AddComponent<Slider>();
    slider->SetMaxValue(100);
    slider->SetValue(140);
    EXPECT_EQ(slider->value(), 100);
    slider->SetValue(-3);
    EXPECT_EQ(slider->value(), 0);
    slider->SetValue(40);
    // Lowering the maximum pulls the current 40 down to 30 at once, without another SetValue.
    slider->SetMaxValue(30);
    EXPECT_EQ(slider->value(), 30);
    slider->SetMinValue(20);
    slider->SetValue(10);
    EXPECT_EQ(slider->value(), 20);
}

TEST_F(SliderTest, WholeNumbersRoundTheValue) {
    auto* slider = GameObject::Create("Bar")->AddComponent<Slider>();
    slider->SetMaxValue(10);
    slider->SetValue(2.4f);
    // Turning rounding on also rounds the value already held, 2.4 to 2.
    slider->SetWholeNumbers(true);
    EXPECT_EQ(slider->value(), 2);
    slider->SetValue(7.6f);
    EXPECT_EQ(slider->value(), 8);
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.8f);
}

} // namespace
