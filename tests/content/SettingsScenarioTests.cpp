/*
 * Plays a user's path through the settings: open the window from its button, switch the sound off,
 * close the window. Each step is a small JSON script of taps, followed by enough engine time for
 * it to take effect. The result is then checked at several levels: the toggle, the audio manager's
 * mutes, the volume of the playing theme, the position of the switch's handle and the stored
 * preferences.
 */
#include "content/AudioContent.h"
#include "content/WindowsContent.h"
#include "core/audio/AudioManager.h"
#include "core/audio/SettingsWindow.h"
#include "core/registry/ManagersHolder.h"
#include "core/ui/windows/WindowsManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/input/InputScript.h"
#include "platform/resources/Resources.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Toggle.h"
#include "support/EngineFixture.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

namespace {
using Core::Audio::AudioManager;
using Core::Audio::AudioType;
using Core::ManagersSystem::ManagersHolder;
using Core::UI::Windows::WindowsManager;
using Platform::Preferences;

// The boot scene's audio and windows on a fresh data folder, driven by a scripted pointer.
class SettingsScenarioTest : public Testing::EngineTest {
protected:
    void SetUp() override {
        ManagersHolder::ClearForTests();
        // Installed before the audio content is built; the null output lets sources play without a
        // sound device.
        Platform::AudioSystem::Install(*engine, Platform::AudioOutput::Null);
        Content::AudioContent::Build();
        Content::WindowsContent::RegisterTemplates();
        Content::WindowsContent::Build();
        engine->RunFor(0.1);
    }
    void TearDown() override {
        EngineTest::TearDown();
        ManagersHolder::ClearForTests();
        Platform::Resources::Clear();
    }
    // Adds a further input system to the engine on each call and then runs it, so the given
    // seconds must cover both the taps and what they set off.
    void Script(const std::string& json, double seconds) {
        engine->AddSystem<Platform::InputScript>(Platform::InputScript::Parse(json));
        engine->RunFor(seconds);
    }
    // As a member it is constructed before SetUp and destroyed after TearDown, so it is there for
    // as long as the managers are.
    Tests::TempDataFolder data;
};

TEST_F(SettingsScenarioTest, TappingTheSettingsButtonThenTheSoundSwitchMutesSoundAndMusic) {
    auto& windows = ManagersHolder::GetManager<WindowsManager>();
    auto& audio = ManagersHolder::GetManager<AudioManager>();
    auto* music = Platform::GameObject::Find(Content::AudioContent::MusicObjectName);
    ASSERT_NE(music, nullptr);
    Platform::AudioSource* theme = music->GetComponent<Platform::AudioSource>();
    ASSERT_TRUE(theme->isPlaying());
    const float volume = theme->volume();
    // A theme that was silent from the start would make the later check for zero volume pass
    // without any muting.
    ASSERT_GT(volume, 0.0f);

    Script(R"([{"at": 0, "tap": "settingsButton"}])", 0.5);
    ASSERT_TRUE(windows.IsWindowOpened("SettingsWindow"));
    auto* window = dynamic_cast<UI::Windows::SettingsWindow*>(windows.Find("SettingsWindow"));
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->soundToggle->isOn());
    EXPECT_TRUE(window->vibroToggle->isOn());

    Script(R"([{"at": 0, "tap": "SettingsWindow/soundToggle"}])", 0.5);
    EXPECT_FALSE(window->soundToggle->isOn());
    // One switch governs two audio types: sound and music are muted together, while vibration
    // keeps its own switch.
    EXPECT_TRUE(audio.IsMuted(AudioType::Sound));
    EXPECT_TRUE(audio.IsMuted(AudioType::Music));
    EXPECT_FALSE(audio.IsMuted(AudioType::Vibro));
    EXPECT_EQ(theme->volume(), 0.0f); // the background controller silenced the theme
    engine->RunFor(0.1);              // the switch's handle has slid to its off end
    auto* handle = Platform::InputScript::FindByPath("SettingsWindow/soundToggle/HandleArea/Handle");
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(static_cast<Platform::RectTransform&>(handle->transform()).anchorMax().x, 0.0f);
    Preferences::Reload(); // only what reached the file
    // The stored number is the mute and not the switch, so 1 means off. Vibration reads 0 whether
    // it was stored as 0 or never written, as the default is 0 too.
    EXPECT_EQ(Preferences::GetInt("Sound", 0), 1);
    EXPECT_EQ(Preferences::GetInt("Music", 0), 1);
    EXPECT_EQ(Preferences::GetInt("Vibro", 0), 0);

    Script(R"([{"at": 0, "tap": "SettingsWindow/closeButton"}])", 0.5);
    EXPECT_FALSE(windows.IsWindowOpened("SettingsWindow"));
}

} // namespace
