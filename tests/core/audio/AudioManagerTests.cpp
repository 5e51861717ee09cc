/*
 * Drives the audio manager through a started scene and checks what reaches the stored preferences,
 * the sound output and the vibrator. Each test gets its manager from StartManager, calls it
 * directly and uses Frame to let time pass, which is what makes clips run out. Mute state lives in
 * two places, the manager's flags and the preference keys "Sound", "Music" and "Vibro", so tests
 * that care about saving reload the preferences before reading them. Players are reached through
 * the manager's list for their type, and that list exists only once the type has played.
 */
#include "AudioFixture.h"

#include "core/audio/AudioDefaultResources.h"
#include "platform/engine/Exceptions.h"
#include "platform/storage/Preferences.h"

#include <gtest/gtest.h>
#include <map>
#include <string>

namespace {
using Core::Audio::AudioManager;
using Core::Audio::AudioPlayer;
using Core::Audio::AudioType;
using Platform::AudioSource;
using Platform::Preferences;
using Request = Platform::DesktopVibrator::Request;

class AudioManagerTest : public Testing::AudioTest {
protected:
    // The source pointer is dereferenced unchecked, so the player must have an audio source.
    static AudioSource& SourceOf(AudioPlayer* player) { return *player->audioSource(); }
    // Tests compare groups by address: two players share a mixer route exactly when these pointers
    // are equal.
    Platform::AudioMixerGroup* Group(AudioType type) {
        return manager().GetMixer(type)->outputAudioMixerGroup();
    }
    // Asks the registry instead of using the reference StartManager returns, so it needs a manager
    // that has been started and registered first.
    AudioManager& manager() { return Core::ManagersSystem::ManagersHolder::GetManager<AudioManager>(); }
};

TEST_F(AudioManagerTest, StartReadsTheStoredMuteFlagsAndRegistersTheManager) {
    struct Case {
        // Only the listed keys are written; a key left out stands for a preference that was never
        // stored. The value 7 below shows that a flag counts as muted for a nonzero number other
        // than 1.
        std::map<std::string, int> stored;
        bool sound, music, vibro;
    };
    const Case cases[] = {
        {{}, false, false, false}, // first run: no keys at all
        {{{"Sound", 1}}, true, false, false},
        {{{"Music", 1}, {"Vibro", 7}}, false, true, true},
        {{{"Sound", 0}, {"Music", 0}, {"Vibro", 0}}, false, false, false},
    };
    for (const Case& c : cases) {
        // Without this, keys would carry over between rows: the second row stores Sound as 1, and
        // the third leaves Sound out yet expects it unmuted.
        Preferences::DeleteAll();
        for (const auto& [key, value] : c.stored) {
            Preferences::SetInt(key, value);
        }
        ASSERT_TRUE(Preferences::Save());
        Preferences::Reload(); // a new run reads the file
        AudioManager& started = StartManager();
        // Each row registers another manager, so this also shows that the newest one replaces the
        // one from the row before.
        EXPECT_EQ(&manager(), &started);
        EXPECT_EQ(started.IsMuted(AudioType::Sound), c.sound);
        EXPECT_EQ(started.IsMuted(AudioType::Music), c.music);
        EXPECT_EQ(started.IsMuted(AudioType::Vibro), c.vibro);
    }
}

TEST_F(AudioManagerTest, MuteSavesItsPreferenceAtOnceAndTheNextRunReadsIt) {
    AudioManager& audio = StartManager();
    audio.Mute(AudioType::Sound, true);
    audio.Mute(AudioType::Vibro, true);
    // Vibro is muted and then unmuted so that a saved 0 can be told from a key that was never
    // written.
    audio.Mute(AudioType::Vibro, false);
    // Reloading drops whatever was not saved: what is left is what reached the file.
    Preferences::Reload();
    // The default of -1 marks an absent key, since 0 is a value that Mute stores.
    EXPECT_EQ(Preferences::GetInt("Sound", -1), 1);
    EXPECT_EQ(Preferences::GetInt("Vibro", -1), 0);
    // Mute writes the key of its own type only, and starting the manager writes no defaults.
    EXPECT_FALSE(Preferences::HasKey("Music"));

    AudioManager& nextRun = StartManager();
    EXPECT_TRUE(nextRun.IsMuted(AudioType::Sound));
    EXPECT_FALSE(nextRun.IsMuted(AudioType::Vibro));
}

TEST_F(AudioManagerTest, AMutedSoundEffectMakesNoPlayer) {
    AudioManager& audio = StartManager();
    audio.Mute(AudioType::Sound, true);
    // A muted effect is dropped at once: not even an empty list is made for the type. Muted music
    // is treated differently, as it gets a player that waits paused.
    audio.Play(clip.get(), AudioType::Sound, false);
    EXPECT_FALSE(audio.HasPlayerList(AudioType::Sound));
    EXPECT_EQ(audio.transform().childCount(), 0);
    EXPECT_EQ(output->VoiceCount(), 0);
}

TEST_F(AudioManagerTest, OneShotsPlayThroughTheEffectsMixerAndLeaveTheirListAfterTheClip) {
    AudioManager& audio = StartManager();
    audio.Play(clip.get(), AudioType::Sound, false);
    // Half the length of the fixture's clip, which the frames below show to last 0.5 s.
    auto half = Clip(0.25);
    audio.Play(half.get(), AudioType::Vibro, false);
    ASSERT_EQ(audio.Players(AudioType::Sound).size(), 1u);
    AudioPlayer* player = audio.Players(AudioType::Sound)[0];
    EXPECT_EQ(&player->transform().parent()->gameObject(), &audio.gameObject());
    EXPECT_TRUE(SourceOf(player).isPlaying());
    EXPECT_EQ(SourceOf(player).outputAudioMixerGroup(), Group(AudioType::Sound));
    // Vibro has no route of its own here: its clips play through the Sound group.
    EXPECT_EQ(SourceOf(audio.Players(AudioType::Vibro)[0]).outputAudioMixerGroup(), Group(AudioType::Sound));

    // Each playback is a fresh copy, appended to the type's list.
    audio.Play(half.get(), AudioType::Sound, false);
    ASSERT_EQ(audio.Players(AudioType::Sound).size(), 2u);
    EXPECT_NE(audio.Players(AudioType::Sound)[1], player);

    // Ends both 0.25 s playbacks, the second Sound and the only Vibro, while the 0.5 s clip is
    // half way through.
    Frame(0.25);
    EXPECT_EQ(audio.Players(AudioType::Sound).size(), 1u); // the short one has gone
    EXPECT_EQ(audio.Players(AudioType::Sound)[0], player);
    EXPECT_TRUE(audio.Players(AudioType::Vibro).empty());
    // Total time is now 0.25 + 0.2499 = 0.4999 s, just short of the clip's end. The next frame
    // adds 0.0001 and reaches 0.5 s, so the player leaves in that very frame.
    Frame(0.2499);
    EXPECT_EQ(audio.Players(AudioType::Sound).size(), 1u);
    Frame(0.0001);
    EXPECT_TRUE(audio.Players(AudioType::Sound).empty());
    EXPECT_TRUE(audio.HasPlayerList(AudioType::Sound)); // lists stay once made
    EXPECT_EQ(audio.transform().childCount(), 0);       // finished players are destroyed
    EXPECT_EQ(output->VoiceCount(), 0);
}

TEST_F(AudioManagerTest, MusicLoopsThroughTheBackgroundMixerAndFollowTheMusicSwitch) {
    AudioManager& audio = StartManager();
    audio.Play(clip.get(), AudioType::Music, true);
    AudioPlayer* music = audio.Players(AudioType::Music).at(0);
    EXPECT_EQ(SourceOf(music).outputAudioMixerGroup(), Group(AudioType::Music));
    // If both types shared one group, the check above would pass even for music sent to the wrong
    // mixer.
    EXPECT_NE(Group(AudioType::Music), Group(AudioType::Sound));
    EXPECT_TRUE(SourceOf(music).loop());
    // Six times the clip's 0.5 s, so a playback that did not loop would have ended long ago.
    Frame(3);
    EXPECT_TRUE(SourceOf(music).isPlaying()); // a loop has no end

    // The Sound switch must leave music alone; only the Music flag pauses it.
    audio.Mute(AudioType::Sound, true);
    EXPECT_TRUE(SourceOf(music).isPlaying());
    audio.Mute(AudioType::Music, true);
    EXPECT_FALSE(SourceOf(music).isPlaying());
    audio.Unpause(AudioType::Music); // muted: stays paused
    EXPECT_FALSE(SourceOf(music).isPlaying());
    // Unmuting resumes the same player, which shows that muting paused it and did not stop it: a
    // stopped player would have left the list and lost its clip.
    audio.Mute(AudioType::Music, false);
    EXPECT_TRUE(SourceOf(music).isPlaying());
    audio.Pause(AudioType::Music);
    EXPECT_FALSE(SourceOf(music).isPlaying());
    audio.Unpause(AudioType::Music);
    EXPECT_TRUE(SourceOf(music).isPlaying());
}

TEST_F(AudioManagerTest, MutedMusicStartsPausedAndUnmutingStartsIt) {
    AudioManager& audio = StartManager();
    audio.Mute(AudioType::Music, true);
    audio.Play(clip.get(), AudioType::Music, true);
    ASSERT_EQ(audio.Players(AudioType::Music).size(), 1u);
    // Kept across the unmute below, so the checks prove that this very source starts and not a new
    // player.
    AudioSource& source = SourceOf(audio.Players(AudioType::Music)[0]);
    EXPECT_EQ(source.clip(), clip.get());
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(output->SoundingVoiceCount(), 0);
    // A second passes while the source waits, and its time must still be 0 afterwards: the paused
    // position does not move.
    Frame(1);
    audio.Mute(AudioType::Music, false);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_EQ(source.time(), 0); // it starts from the beginning
    EXPECT_EQ(output->SoundingVoiceCount(), 1);
}

TEST_F(AudioManagerTest, AudioMutedEventSeesTheFlagFromBeforeTheChange) {
    AudioManager& audio = StartManager();
    std::vector<std::string> seen;
    // The handler reads both stores from inside the event, which pins the order within Mute:
    // preference first, then the event, then the flag. A listener must therefore use its argument
    // for the new state and not IsMuted.
    audio.AudioMutedEvent.Add([&](AudioType type, bool muted) {
        seen.push_back(Core::Audio::AudioTypeName(type) + " " + std::to_string(muted) + " was " +
                       std::to_string(audio.IsMuted(type)) + " pref " +
                       std::to_string(Preferences::GetInt(Core::Audio::AudioTypeName(type))));
    });
    audio.Mute(AudioType::Sound, true);
    audio.Mute(AudioType::Sound, false);
    audio.Mute(AudioType::Vibro, true);
    // Read "Sound 1 was 0 pref 1" as: new value 1, flag still 0, preference already 1.
    EXPECT_EQ(seen, (std::vector<std::string>{"Sound 1 was 0 pref 1", "Sound 0 was 1 pref 0",
                                              "Vibro 1 was 0 pref 1"}));
    // Once Mute has returned, the flag has caught up.
    EXPECT_TRUE(audio.IsMuted(AudioType::Vibro));
}

TEST_F(AudioManagerTest, VibrateAsksForFiftyMillisecondsUnlessVibroIsMuted) {
    AudioManager& audio = StartManager();
    audio.Mute(AudioType::Sound, true); // only Vibro governs vibrations
    audio.Vibrate(true);
    audio.Vibrate(false);
    // The argument picks the kind of request: true asks for a fixed 50 ms, false for the device's
    // default vibration.
    ASSERT_EQ(vibrator->requests().size(), 2u);
    EXPECT_EQ(vibrator->requests()[0].kind, Request::Kind::Duration);
    EXPECT_EQ(vibrator->requests()[0].milliseconds, 50);
    EXPECT_EQ(vibrator->requests()[1].kind, Request::Kind::Default);
    EXPECT_TRUE(log.Contains("Vibrator: vibrate 50 ms"));

    audio.Mute(AudioType::Vibro, true);
    audio.Vibrate(true);
    audio.Vibrate(false);
    // The count is still 2, so muted calls never reached the vibrator.
    EXPECT_EQ(vibrator->requests().size(), 2u);
}

TEST_F(AudioManagerTest, PauseAndUnpauseNeedATypeThatHasPlayed) {
    AudioManager& audio = StartManager();
    // Pause and Unpause look the type's list up and raise when it is missing, so callers must know
    // that the type has played.
    EXPECT_THROW(audio.Pause(AudioType::Sound), Platform::NotFoundException);
    EXPECT_THROW(audio.Unpause(AudioType::Music), Platform::NotFoundException);
    audio.Mute(AudioType::Music, true); // Mute checks for the list itself
    // Removing from a type without a list, even with a null player, is quietly ignored.
    audio.RemoveAudioPlayer(AudioType::Sound, nullptr);
}

TEST_F(AudioManagerTest, SetVolumeReachesEveryLivePlayerAndStopResetsAPlayer) {
    AudioManager& audio = StartManager();
    audio.Play(clip.get(), AudioType::Sound, false);
    audio.Play(clip.get(), AudioType::Music, true);
    // One volume for all types: it reaches the effect and the music alike.
    audio.SetVolume(0.3f);
    AudioPlayer* music = audio.Players(AudioType::Music).at(0);
    EXPECT_FLOAT_EQ(SourceOf(audio.Players(AudioType::Sound).at(0)).volume(), 0.3f);
    EXPECT_FLOAT_EQ(SourceOf(music).volume(), 0.3f);

    int completions = 0;
    music->OnComplete.Add([&] { ++completions; });
    // Stop does all its work within the call, with no frame in between: it raises OnComplete once,
    // takes the player off its list and clears the source's clip, group and volume, so 0.3 goes
    // back to 1.
    music->Stop();
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(audio.Players(AudioType::Music).empty());
    EXPECT_FALSE(SourceOf(music).isPlaying());
    EXPECT_EQ(SourceOf(music).clip(), nullptr);
    EXPECT_EQ(SourceOf(music).outputAudioMixerGroup(), nullptr);
    EXPECT_FLOAT_EQ(SourceOf(music).volume(), 1);
}

} // namespace
