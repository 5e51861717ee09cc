/*
 * Checks that the settings window and the audio manager agree in both directions: the switches
 * show the stored mute flags, and moving a switch changes them. A switch is on when its type is
 * not muted, and the sound switch governs Sound and Music together. Open has to run first in a
 * test: it stores the flags, starts the manager that reads them, builds the window and lets one
 * frame pass so that the window starts.
 */
#include "AudioFixture.h"

#include "core/audio/SettingsWindow.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/Toggle.h"

#include <gtest/gtest.h>

namespace {
using Core::Audio::AudioType;
using Platform::GameObject;
using Platform::Preferences;
using Platform::Toggle;
using UI::Windows::SettingsWindow;

// A settings window laid out like the shipped one, started over the preferences a test stores first.
class SettingsWindowTest : public Testing::AudioTest {
protected:
    // Null until Open has run, and replaced each time it runs again.
    SettingsWindow* window = nullptr;
    Core::Audio::AudioManager* audio = nullptr;

    void Open(int sound, int music, int vibro) {
        Preferences::SetInt("Sound", sound);
        Preferences::SetInt("Music", music);
        Preferences::SetInt("Vibro", vibro);
        // The manager reads its flags as it starts, so the preferences must be stored before this.
        audio = &StartManager();
        auto* root = GameObject::Create("SettingsWindow");
        auto* soundObject = GameObject::Create("soundToggle", root->transform());
        auto* vibroObject = GameObject::Create("vibroToggle", root->transform());
        // The window is added before its toggles are assigned, which works because it first needs
        // them when it starts, in the frame below.
        window = root->AddComponent<SettingsWindow>();
        window->soundToggle = soundObject->AddComponent<Toggle>();
        window->vibroToggle = vibroObject->AddComponent<Toggle>();
        Frame(); // the window starts
    }
    Toggle& sound() { return *window->soundToggle; }
    Toggle& vibro() { return *window->vibroToggle; }
};

TEST_F(SettingsWindowTest, SwitchesShowTheStoredStateWithoutChangingIt) {
    struct Case {
        int sound, music, vibro;
        bool soundOn, vibroOn;
    };
    // The sound switch follows Music, which stands for the pair.
    const Case cases[] = {
        {0, 0, 0, true, true}, {1, 1, 1, false, false}, {0, 1, 0, false, true}, {1, 0, 1, true, false}};
    // In the row {1, 0, 1} Sound is muted but Music is not, so the sound switch shows on.
    for (const Case& c : cases) {
        Open(c.sound, c.music, c.vibro);
        EXPECT_EQ(sound().isOn(), c.soundOn);
        EXPECT_EQ(vibro().isOn(), c.vibroOn);
        // Setting a switch to its first state must not act as a click. For {1, 0, 1} a click to on
        // would unmute Sound and store 0 over the 1.
        EXPECT_EQ(Preferences::GetInt("Sound", -1), c.sound);
        EXPECT_EQ(Preferences::GetInt("Music", -1), c.music);
        EXPECT_EQ(Preferences::GetInt("Vibro", -1), c.vibro);
        Platform::Object::Destroy(window->gameObject());
        Platform::Object::Destroy(audio->gameObject());
        // Lets the destruction take place before the registry is cleared, so the next row opens on
        // an empty scene.
        Frame();
        Core::ManagersSystem::ManagersHolder::ClearForTests();
    }
}

TEST_F(SettingsWindowTest, MusicMutedAloneShowsOffAndSwitchingOnUnmutesBoth) {
    Open(0, 1, 0);
    ASSERT_FALSE(sound().isOn());
    // Sound was not muted before, so the switch applies its state to both types whatever each one
    // had.
    sound().SetIsOn(true);
    EXPECT_FALSE(audio->IsMuted(AudioType::Sound));
    EXPECT_FALSE(audio->IsMuted(AudioType::Music));
    Preferences::Reload(); // what reached the file
    // The default of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(Preferences::GetInt("Sound", -1), 0);
    EXPECT_EQ(Preferences::GetInt("Music", -1), 0);
}

TEST_F(SettingsWindowTest, SoundSwitchPausesAndResumesThePlayingMusic) {
    Open(0, 0, 0);
    audio->Play(clip.get(), AudioType::Music, true);
    Frame();
    auto* player = audio->Players(AudioType::Music).at(0);
    ASSERT_TRUE(player->audioSource()->isPlaying());

    // One click must mute both types, and muting Music is what pauses the player.
    sound().SetIsOn(false);
    EXPECT_TRUE(audio->IsMuted(AudioType::Sound));
    EXPECT_TRUE(audio->IsMuted(AudioType::Music));
    EXPECT_FALSE(player->audioSource()->isPlaying());

    sound().SetIsOn(true);
    EXPECT_TRUE(player->audioSource()->isPlaying());
}

TEST_F(SettingsWindowTest, VibroSwitchMutesVibrationOnlyAndAClosedWindowListensNoMore) {
    Open(0, 0, 0);
    vibro().SetIsOn(false);
    EXPECT_TRUE(audio->IsMuted(AudioType::Vibro));
    EXPECT_FALSE(audio->IsMuted(AudioType::Sound));
    EXPECT_FALSE(audio->IsMuted(AudioType::Music));

    // Taken now because vibro() goes through the window, which is about to be destroyed.
    Toggle* toggle = &vibro();
    Platform::Object::Destroy(window); // the toggles outlive the window component
    Frame();
    // The toggle still changes, but nobody passes it on: Vibro stays muted from the click above.
    toggle->SetIsOn(true);
    EXPECT_TRUE(audio->IsMuted(AudioType::Vibro));
}

} // namespace
