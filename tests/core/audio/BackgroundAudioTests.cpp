/*
 * Checks the components that start looping music when enabled, and the controller that silences a
 * separate audio source while music is muted. The manager is started in SetUp, before any
 * component exists, because both kinds work through it. For the controller, control runs from the
 * manager's Mute to the controller and on to the volume of its source, which the tests read
 * through the music member. Fades also need frames to advance.
 */
#include "AudioFixture.h"

#include "core/audio/AudioDefaultResources.h"
#include "core/audio/BackgroundAudioController.h"
#include "core/audio/BackgroundMusicController.h"
#include "core/audio/BackgroundPlayer.h"

#include <gtest/gtest.h>

namespace {
using Core::Audio::AudioManager;
using Core::Audio::AudioType;
using Core::Audio::BackgroundAudioController;
using Platform::AudioSource;
using Platform::GameObject;

class BackgroundAudioTest : public Testing::AudioTest {
protected:
    void SetUp() override {
        AudioTest::SetUp();
        audio = &StartManager();
    }

    // A controller over a music source of its own at volume 0.8, woken with its fields set, as a
    // scene builds it.
    BackgroundAudioController& MakeController() {
        auto* object = GameObject::Create("Music");
        // On an active object the controller would wake inside AddComponent, before audioSource is
        // assigned. The volume is set before waking too, so that 0.8 is there to be remembered.
        object->SetActive(false);
        music = object->AddComponent<AudioSource>();
        music->SetVolume(0.8f);
        auto* controller = object->AddComponent<BackgroundAudioController>();
        controller->audioSource = music;
        object->SetActive(true);
        return *controller;
    }

    // Both pointers are borrowed from the scene; music stays null until MakeController has run.
    AudioManager* audio = nullptr;
    AudioSource* music = nullptr;
};

TEST_F(BackgroundAudioTest, BackgroundComponentsStartAMusicLoopEachTimeTheyAreEnabled) {
    auto* object = GameObject::Create("Scene music");
    object->SetActive(false);
    object->AddComponent<Core::Audio::BackgroundMusicController>()->backgroundClip = clip.get();
    object->SetActive(true);
    // Disabling leaves the first loop playing, so enabling again adds a second one beside it.
    object->SetActive(false);
    object->SetActive(true);
    auto players = audio->Players(AudioType::Music);
    ASSERT_EQ(players.size(), 2u); // neither playback was stopped
    for (auto* player : players) {
        EXPECT_EQ(player->audioSource()->clip(), clip.get());
        EXPECT_TRUE(player->audioSource()->loop());
        EXPECT_TRUE(player->audioSource()->isPlaying());
    }

    // This component is given no clip and falls back on the main theme of the default resources.
    GameObject::Create("Theme")->AddComponent<Core::Audio::BackgroundPlayer>();
    players = audio->Players(AudioType::Music);
    ASSERT_EQ(players.size(), 3u);
    EXPECT_EQ(players[2]->audioSource()->clip(), Core::Audio::AudioDefaultResources::Instance()->mainTheme);
    // Without this, a missing theme would go unnoticed, since two null clips compare equal.
    EXPECT_NE(players[2]->audioSource()->clip(), nullptr);
}

TEST_F(BackgroundAudioTest, ControllerSilencesItsSourceWhileMusicIsMuted) {
    BackgroundAudioController& controller = MakeController();
    EXPECT_FLOAT_EQ(music->volume(), 0.8f);
    audio->Mute(AudioType::Music, true);
    EXPECT_EQ(music->volume(), 0);
    // Unmuting the other types must not bring the music back: the controller has to look at the
    // type it is told about.
    audio->Mute(AudioType::Sound, false);
    audio->Mute(AudioType::Vibro, false);
    EXPECT_EQ(music->volume(), 0);
    audio->Mute(AudioType::Music, false);
    EXPECT_FLOAT_EQ(music->volume(), 0.8f);

    // Once destroyed it no longer listens.
    Platform::Object::Destroy(controller);
    Frame();
    audio->Mute(AudioType::Music, true);
    EXPECT_FLOAT_EQ(music->volume(), 0.8f);
}

TEST_F(BackgroundAudioTest, ControllerWokenWhileMusicIsMutedStartsSilentAndGetsItsVolumeBack) {
    audio->Mute(AudioType::Music, true);
    // The source has 0.8 when the controller wakes, and that value must be remembered before it is
    // set to 0, or unmuting would restore silence.
    MakeController();
    EXPECT_EQ(music->volume(), 0);
    audio->Mute(AudioType::Music, false);
    EXPECT_FLOAT_EQ(music->volume(), 0.8f);
}

TEST_F(BackgroundAudioTest, FadesEaseOverTheirDurationAndANewChangeReplacesThem) {
    BackgroundAudioController& controller = MakeController();
    controller.Mute(true);
    Frame(0.25);
    // Half way, an out-quad ease has covered three quarters of the way down.
    EXPECT_NEAR(music->volume(), 0.2f, 1e-5);
    Frame(0.25);
    EXPECT_EQ(music->volume(), 0);

    controller.UnMute(true);
    Frame(0.1);
    float partWay = music->volume();
    EXPECT_GT(partWay, 0);
    EXPECT_LT(partWay, 0.8f);
    controller.Mute(false); // immediate: the fade in stops, and the volume it reached is remembered
    // Long enough for a fade that was still running to raise the volume again and fail the check.
    Frame(0.5);
    EXPECT_EQ(music->volume(), 0);
    // Brings back the volume at which the mute struck, not the original 0.8.
    controller.UnMute(false);
    EXPECT_FLOAT_EQ(music->volume(), partWay);
}

} // namespace
