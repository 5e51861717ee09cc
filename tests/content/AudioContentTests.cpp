/*
 * Builds the game's audio content on an engine and checks that the theme starts once, loops and
 * plays on while scenes are loaded, and that a sound effect gets a player. The test holds on to
 * the music object from the build through two loads and compares it with what it finds afterwards.
 * Managers live in one shared registry, so the fixture clears it before and after a test.
 */
#include "content/AudioContent.h"
#include "core/audio/AudioDefaultResources.h"
#include "core/audio/AudioManager.h"
#include "core/audio/BackgroundAudioController.h"
#include "core/registry/ManagersHolder.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/resources/Resources.h"
#include "support/EngineFixture.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

namespace {
using Core::Audio::AudioManager;
using Core::Audio::AudioType;
using Core::ManagersSystem::ManagersHolder;

class AudioContentTest : public Testing::EngineTest {
protected:
    void SetUp() override {
        ManagersHolder::ClearForTests();
        // The null output needs no sound device, yet its backend still counts voices, which the
        // test uses.
        Platform::AudioSystem::Install(*engine, Platform::AudioOutput::Null);
    }
    void TearDown() override {
        EngineTest::TearDown();
        ManagersHolder::ClearForTests();
        Platform::Resources::Clear();
    }
    Tests::TempDataFolder data;
};

TEST_F(AudioContentTest, BootStartsTheThemeOnceAndItPlaysOnAcrossSceneLoads) {
    // This scene brings no music of its own, so a theme found after a load must have survived from
    // before it.
    engine->scenes().Register("Level_01",
                              [](Platform::SceneContent&) { Platform::GameObject::Create("Ground"); });
    Content::AudioContent::Build();
    auto& audio = ManagersHolder::GetManager<AudioManager>();
    auto* music = Platform::GameObject::Find(Content::AudioContent::MusicObjectName);
    ASSERT_NE(music, nullptr);
    ASSERT_NE(music->GetComponent<Core::Audio::BackgroundAudioController>(), nullptr);
    Platform::AudioSource* theme = music->GetComponent<Platform::AudioSource>();
    EXPECT_EQ(theme->clip(), Core::Audio::AudioDefaultResources::Instance()->mainTheme);
    EXPECT_TRUE(theme->isPlaying());
    EXPECT_TRUE(theme->loop());
    EXPECT_EQ(theme->outputAudioMixerGroup(),
              Core::Audio::AudioDefaultResources::Instance()->backgroundMixer->outputAudioMixerGroup());

    for (int load = 0; load < 2; ++load) {
        engine->scenes().LoadScene("Level_01");
        Frame(5);
    }
    // The same pointer after two loads shows that the object was kept, not destroyed and built
    // again.
    EXPECT_EQ(Platform::GameObject::Find(Content::AudioContent::MusicObjectName), music);
    EXPECT_TRUE(audio.Players(AudioType::Music).empty()); // the theme is not played a second time
    EXPECT_TRUE(theme->isPlaying());
    // The manager's list would miss a second theme started outside it; a single voice in the
    // backend rules that out.
    EXPECT_EQ(engine->GetSystem<Platform::AudioSystem>()->backend().VoiceCount(), 1);

    // Sound effects get players from the same template.
    audio.Play(Core::Audio::AudioDefaultResources::Instance()->buttonClip, AudioType::Sound, false);
    EXPECT_EQ(audio.Players(AudioType::Sound).size(), 1u);
}

} // namespace
