/*
 * Drives the sound and vibration components of buttons, toggles and bare elements by calling their
 * pointer and toggle methods directly, then looks at what came out. Three records tell the result:
 * the audio manager's players, the voices of the null audio output and the requests kept by the
 * desktop vibrator. A player is counted as soon as the event is handled, while voices are looked
 * at after a frame has run.
 */
#include "AudioFixture.h"

#include "core/audio/AudioDefaultResources.h"
#include "core/audio/ui/AudioButton.h"
#include "core/audio/ui/AudioInteractableComponent.h"
#include "core/audio/ui/AudioToggle.h"
#include "core/audio/ui/RandomAudioButton.h"
#include "core/audio/ui/VibroInteractableComponent.h"
#include "platform/input/PointerEventData.h"
#include "platform/ui/Button.h"
#include "platform/ui/Toggle.h"

#include <gtest/gtest.h>
#include <vector>

namespace {
using namespace Core::Audio::UI;
using Core::Audio::AudioDefaultResources;
using Core::Audio::AudioType;
using Platform::AudioClip;
using Platform::GameObject;

// The interface feedback components on widgets of their own, with the audio manager running.
class AudioControlsTest : public Testing::AudioTest {
protected:
    Core::Audio::AudioManager* audio = nullptr;
    AudioDefaultResources* defaults = nullptr;

    // The base SetUp empties the manager registry, so the manager is started after it. Instance
    // gives null when the asset is missing, and a failed ASSERT here keeps the test body from
    // running on null defaults.
    void SetUp() override {
        AudioTest::SetUp();
        audio = &StartManager();
        defaults = AudioDefaultResources::Instance();
        ASSERT_NE(defaults, nullptr);
        ASSERT_NE(defaults->buttonClip, nullptr);
    }

    // Clips of every voice started so far, in no particular order.
    std::vector<const AudioClip*> Played() const {
        std::vector<const AudioClip*> clips;
        for (const auto& [voice, state] : output->voices()) {
            clips.push_back(state.clip);
        }
        return clips;
    }
    // The frame gives the audio system its turn, so that Played can be asked straight after a
    // click.
    void Click(Platform::Button& button) {
        Platform::PointerEventData pointer;
        button.OnPointerClick(pointer);
        Frame();
    }
};

TEST_F(AudioControlsTest, ButtonWithoutItsOwnClipPlaysTheDefaultOneAndMutedSoundSilencesIt) {
    auto* object = GameObject::Create("Button");
    auto* button = object->AddComponent<Platform::Button>();
    object->AddComponent<AudioButton>();
    Click(*button);
    EXPECT_EQ(Played(), std::vector<const AudioClip*>{defaults->buttonClip});

    // The first click's player is still counted, so a muted click that made a player of its own
    // would bring the count to 2.
    audio->Mute(AudioType::Sound, true);
    Click(*button);
    EXPECT_EQ(audio->Players(AudioType::Sound).size(), 1u); // only the first click's player
}

TEST_F(AudioControlsTest, ButtonStopsListeningWhenDestroyed) {
    auto* object = GameObject::Create("Button");
    auto* button = object->AddComponent<Platform::Button>();
    auto* sound = object->AddComponent<AudioButton>();
    // Gives a surviving listener something to play, so that silence after the click means the
    // listener is gone.
    sound->buttonClip = clip.get();
    Platform::Object::Destroy(sound);
    Frame();
    Click(*button);
    EXPECT_TRUE(Played().empty());
}

TEST_F(AudioControlsTest, ToggleSoundsAreCrossedForOwnAndDefaultClips) {
    auto onClip = Clip(0.2), offClip = Clip(0.2);
    struct Case {
        AudioClip* ownOn;
        AudioClip* ownOff;
        bool switchTo;
        const AudioClip* expected;
    };
    const Case cases[] = {
        {onClip.get(), offClip.get(), true, offClip.get()},
        {onClip.get(), offClip.get(), false, onClip.get()},
        {nullptr, nullptr, true, defaults->toggleOffClip},
        {nullptr, nullptr, false, defaults->toggleOnClip},
    };
    for (const Case& c : cases) {
        auto* object = GameObject::Create("Toggle");
        auto* toggle = object->AddComponent<Platform::Toggle>();
        // Starts in the opposite state, so that SetIsOn below is a real change, and without
        // notifying, so that the preparation makes no sound.
        toggle->SetIsOnWithoutNotify(!c.switchTo);
        auto* sound = object->AddComponent<AudioToggle>();
        sound->toggleOnClip = c.ownOn;
        sound->toggleOffClip = c.ownOff;
        // Switching the object off and on again must not double the sound.
        object->SetActive(false);
        object->SetActive(true);
        toggle->SetIsOn(c.switchTo);
        ASSERT_EQ(audio->Players(AudioType::Sound).size(), 1u) << c.switchTo;
        Frame();
        EXPECT_EQ(Played(), std::vector<const AudioClip*>{c.expected}) << c.switchTo;
        Platform::Object::Destroy(object);
        // Half a second outlasts the 0.2 second clips made here. The next case expects exactly one
        // player and one voice, so nothing of this one may remain.
        engine->RunFor(0.5); // the players finish and go
    }
}

TEST_F(AudioControlsTest, RandomButtonPicksFromItsListAndAnEmptyListIsSilent) {
    auto* object = GameObject::Create("Button");
    auto* button = object->AddComponent<Platform::Button>();
    auto* sound = object->AddComponent<RandomAudioButton>();
    Click(*button);
    EXPECT_TRUE(Played().empty());
    // Matches both "Error" and "error".
    EXPECT_FALSE(log.Contains("rror"));

    auto first = Clip(0.2), second = Clip(0.2);
    sound->buttonClips = {first.get(), second.get()};
    // With an even pick between two clips, 20 clicks miss one of them about once in 524,288 runs,
    // so the checks below practically never fail by chance.
    for (int i = 0; i < 20; ++i) {
        Click(*button);
    }
    int firsts = 0, seconds = 0;
    for (const AudioClip* played : Played()) {
        firsts += played == first.get();
        seconds += played == second.get();
    }
    EXPECT_GT(firsts, 0);
    EXPECT_GT(seconds, 0);
}

TEST_F(AudioControlsTest, PointerComponentsReactToPressAndReleaseAsConfigured) {
    Platform::PointerEventData pointer;
    auto* object = GameObject::Create("Element");
    auto* press = object->AddComponent<AudioInteractableComponent>();
    auto* vibro = object->AddComponent<VibroInteractableComponent>();

    // Defaults: the press sounds, only the release vibrates.
    press->OnPointerDown(pointer);
    vibro->OnPointerDown(pointer);
    EXPECT_TRUE(vibrator->requests().empty());
    EXPECT_EQ(audio->Players(AudioType::Sound).size(), 1u);
    press->OnPointerUp(pointer);
    vibro->OnPointerUp(pointer);
    EXPECT_EQ(audio->Players(AudioType::Sound).size(), 1u);
    ASSERT_EQ(vibrator->requests().size(), 1u);
    EXPECT_EQ(vibrator->requests()[0].milliseconds, 50);

    // The two flags are swapped: now the release should add nothing and the press one request,
    // taking the count from 1 to 2.
    vibro->onUp = false;
    vibro->onDown = true;
    vibro->OnPointerUp(pointer);
    vibro->OnPointerDown(pointer);
    EXPECT_EQ(vibrator->requests().size(), 2u);

    audio->Mute(AudioType::Vibro, true);
    vibro->OnPointerDown(pointer);
    EXPECT_EQ(vibrator->requests().size(), 2u);
}

} // namespace
