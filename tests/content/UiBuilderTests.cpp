/*
 * Presses one built button through the pointer queue and counts three results: clicks, sound
 * players and vibration requests. The first press and release are split over two frames to show
 * which one causes which effect; the second pair runs with both types muted, and must still click
 * but add neither sound nor vibration.
 */
#include "content/UiBuilder.h"
#include "core/audio/AudioFixture.h"
#include "platform/device/Screen.h"
#include "platform/input/EventSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"

#include <gtest/gtest.h>

namespace {
using Content::UiBuilder;
using Core::Audio::AudioType;
using namespace Platform;

class UiBuilderButtonTest : public Testing::AudioTest {};

// Every button the builder makes sounds once when pressed and vibrates once when released, and both
// follow the settings' switches.
TEST_F(UiBuilderButtonTest, AButtonSoundsOnPressAndVibratesOnRelease) {
    auto& audio = StartManager();
    auto* root = GameObject::CreateWith(std::make_unique<RectTransform>(), "Canvas", nullptr);
    root->AddComponent<CanvasScaler>();
    root->AddComponent<Canvas>();
    int clicks = 0;
    UiBuilder::TextButton("okButton", root->transform(), UiBuilder::Stretch(), "OK")->onClick.Add([&] {
        ++clicks;
    });
    // The button is stretched over the canvas, so the middle of the screen is sure to hit it.
    const Vector2 middle{Screen::width() / 2.0f, Screen::height() / 2.0f};
    auto& events = EventSystem::Get();

    events.Enqueue({PointerAction::Down, middle});
    Frame();
    EXPECT_EQ(audio.Players(AudioType::Sound).size(), 1u);
    EXPECT_TRUE(vibrator->requests().empty());
    events.Enqueue({PointerAction::Up, middle});
    Frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(audio.Players(AudioType::Sound).size(), 1u);
    EXPECT_EQ(vibrator->requests().size(), 1u);

    audio.Mute(AudioType::Sound, true);
    audio.Mute(AudioType::Vibro, true);
    // Press and release are queued for the same frame and still make one full click.
    events.Enqueue({PointerAction::Down, middle});
    events.Enqueue({PointerAction::Up, middle});
    Frame();
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(audio.Players(AudioType::Sound).size(), 1u);
    EXPECT_EQ(vibrator->requests().size(), 1u);
}

} // namespace
