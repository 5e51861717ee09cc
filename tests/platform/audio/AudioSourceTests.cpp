/*
 * Checks when an audio source's sounds start, pause, loop and end, and at what gain. The fixture
 * gives the audio system a null back end and keeps a pointer to it, so a test can compare what the
 * source reports with the voices the output holds. Tests move time by stepping frames of chosen
 * length, which lets them look just before and right at the end of a sound. The last test runs
 * without an audio system and expects the same timing.
 */
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/engine/GameObject.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>
#include <memory>

namespace {
using Platform::AudioClip;
using Platform::AudioMixer;
using Platform::AudioSource;
using Platform::GameObject;
using Platform::LogLevel;
using Platform::NullAudioBackend;

// A silent clip of exactly `seconds` at 1000 frames per second.
std::unique_ptr<AudioClip> Clip(double seconds) {
    // With one channel, samples equal frames: 0.5 s makes 500 of them.
    return std::make_unique<AudioClip>("Test", 1000, 1, std::vector<float>(size_t(seconds * 1000), 0.0f));
}

class AudioSourceTest : public Testing::EngineTest {
protected:
    AudioSourceTest() {
        auto backend = std::make_unique<NullAudioBackend>();
        // Taken before the move, which hands ownership to the audio system; the pointer is good
        // only while that system keeps the back end.
        output = backend.get();
        engine->AddSystem<Platform::AudioSystem>(std::move(backend));
        source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
    }

    // The single voice the output holds (the test fails when there is not exactly one).
    NullAudioBackend::VoiceState Voice() const {
        EXPECT_EQ(output->VoiceCount(), 1);
        // EXPECT_EQ does not leave the function, so an empty map needs a default state here
        // instead of a dereferenced end iterator.
        return output->voices().empty() ? NullAudioBackend::VoiceState{} : output->voices().begin()->second;
    }

    NullAudioBackend* output = nullptr;
    AudioSource* source = nullptr;
    std::unique_ptr<AudioClip> half = Clip(0.5);
};

TEST_F(AudioSourceTest, SoundsEndAfterTheirLengthInGameTimeScaledByPitch) {
    struct Case {
        bool oneShot;
        float pitch;
        double justBefore; // seconds of steps after which the sound still plays
    };
    // The clip lasts 0.5 s, so pitch 2 ends it after 0.25 s and pitch 0.5 after 1 s; each
    // justBefore is 0.0001 s short of that.
    const Case cases[] = {{false, 1, 0.4999}, {true, 1, 0.4999}, {false, 2, 0.2499}, {true, 0.5f, 0.9999}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "oneShot " << c.oneShot << " pitch " << c.pitch);
        source->SetPitch(c.pitch);
        source->SetClip(half.get());
        // The clip is set in both kinds of case, but a one-shot case never calls Play, so
        // isPlaying has to count the one-shot by itself.
        if (c.oneShot) {
            source->PlayOneShot(half.get());
        } else {
            source->Play();
        }
        EXPECT_TRUE(source->isPlaying());
        // Two steps instead of one, so the position has to add up across frames.
        Frame(c.justBefore / 2);
        Frame(c.justBefore / 2);
        EXPECT_TRUE(source->isPlaying());
        EXPECT_EQ(output->VoiceCount(), 1);
        Frame(0.0001);
        EXPECT_FALSE(source->isPlaying());
        EXPECT_EQ(source->time(), 0);
        // The output lets go of the voice at the end of the frame in which the sound ended.
        EXPECT_EQ(output->VoiceCount(), 0);
        source->SetClip(nullptr);
    }

    // Frames of 1/60 s: the 30th frame is the first at or past half a second.
    source->SetPitch(1);
    source->PlayOneShot(half.get());
    // After 29 frames the sound stands at 29/60 = 0.483 s, still short of its end.
    for (int frame = 1; frame < 30; ++frame) {
        Frame();
    }
    EXPECT_TRUE(source->isPlaying());
    Frame();
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, PauseHoldsThePositionAndUnPauseCarriesOn) {
    source->SetClip(half.get());
    source->Play();
    source->PlayOneShot(half.get());
    Frame(0.2);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    // Ten times the clip's length passes while paused, and neither sound may move on or end.
    Frame(5);
    EXPECT_FLOAT_EQ(source->time(), 0.2f);
    // Pausing keeps both voices, the main clip's and the one-shot's, on the output; they only stop
    // sounding.
    EXPECT_EQ(output->VoiceCount(), 2);
    EXPECT_EQ(output->SoundingVoiceCount(), 0);

    source->UnPause();
    EXPECT_EQ(output->SoundingVoiceCount(), 2);
    // 0.2 s before the pause and 0.2999 s now make 0.4999 s of the 0.5 s.
    Frame(0.2999);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.4999, 1e-6);
    Frame(0.0001);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(output->VoiceCount(), 0);
}

TEST_F(AudioSourceTest, LoopWrapsAndEndsAtTheCycleEndOnceLoopingStops) {
    source->SetClip(half.get());
    source->SetLoop(true);
    source->Play();
    EXPECT_TRUE(Voice().loop);
    // Two whole cycles of 0.5 s and 0.2 s of a third, all in one frame, so a single step has to
    // wrap more than once.
    Frame(1.2);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.2, 1e-6);

    // The cycle under way is played out: 0.2 + 0.2999 = 0.4999 s still plays, and the next 0.0001
    // s ends it.
    source->SetLoop(false);
    Frame(0.2999);
    EXPECT_TRUE(source->isPlaying());
    Frame(0.0001);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, LoopSwitchedOnDuringPlaybackKeepsTheOutputSounding) {
    source->SetClip(half.get());
    source->Play();
    EXPECT_FALSE(Voice().loop);
    source->SetLoop(true);
    // This passes the clip's 0.5 s, so the source plays on only if the late loop took effect; the
    // voice must have been told of it too.
    Frame(0.6);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_TRUE(Voice().loop);
}

TEST_F(AudioSourceTest, OutputGainIsVolumeTimesMixerVolumeAndMuteSilences) {
    AudioMixer mixer("Fx");
    mixer.ExposeParameter("FxVolume", 0);
    ASSERT_TRUE(mixer.SetVolumeParameter("FxVolume"));
    source->SetOutputAudioMixerGroup(mixer.outputAudioMixerGroup());
    source->SetVolume(0.5f);
    source->SetClip(half.get());
    source->Play();
    // 0 dB is a gain of 1, which leaves the volume of 0.5.
    EXPECT_FLOAT_EQ(Voice().gain, 0.5f);

    // Mixer changes reach the output by the end of the frame.
    mixer.SetFloat("FxVolume", -6.0206f);
    Frame(0.01);
    EXPECT_NEAR(Voice().gain, 0.25f, 1e-4);
    source->SetMute(true);
    // No frame is stepped here: muting reaches the voice at once, unlike a mixer change.
    EXPECT_EQ(Voice().gain, 0);
    EXPECT_TRUE(source->isPlaying()); // muted sources keep playing
    source->SetMute(false);
    mixer.SetFloat("FxVolume", AudioMixer::SilenceDecibels);
    Frame(0.01);
    EXPECT_EQ(Voice().gain, 0);
    mixer.ClearFloat("FxVolume");
    source->SetOutputAudioMixerGroup(nullptr);
    // Without a group only the source's volume counts, and this too applies without a frame.
    EXPECT_FLOAT_EQ(Voice().gain, 0.5f);
}

TEST_F(AudioSourceTest, InactiveSourcesPlayNothingAndDeactivationStops) {
    source->SetClip(half.get());
    source->Play();
    source->gameObject().SetActive(false);
    // Deactivation ends the voice immediately, before another frame runs.
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(output->VoiceCount(), 0);

    source->Play();
    source->PlayOneShot(half.get());
    EXPECT_FALSE(source->isPlaying());
    // Play and PlayOneShot each warn once and start nothing.
    EXPECT_EQ(log.Count(LogLevel::Warning, "disabled audio source"), 2u);

    // Play on awake starts the clip whenever the source is enabled again.
    source->gameObject().SetActive(true);
    EXPECT_TRUE(source->isPlaying());
    source->PlayOneShot(nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning, "null audio clip"), 1u);
}

TEST_F(AudioSourceTest, PlayRestartsAndADifferentClipStopsTheMainClip) {
    source->SetClip(half.get());
    source->Play();
    Frame(0.3);
    source->Play();
    // The second Play replaces the voice rather than adding one. Without the restart the sound
    // would have ended during the next step, since 0.3 + 0.4999 is past 0.5.
    EXPECT_EQ(source->time(), 0);
    EXPECT_EQ(output->VoiceCount(), 1);
    Frame(0.4999);
    EXPECT_TRUE(source->isPlaying());

    auto other = Clip(1);
    source->PlayOneShot(other.get());
    source->SetClip(other.get());
    EXPECT_EQ(source->time(), 0);     // the main clip stopped...
    EXPECT_TRUE(source->isPlaying()); // ...the one-shot did not
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(output->VoiceCount(), 0);
}

TEST_F(AudioSourceTest, DestroyedSourcesAndClipsEndTheirVoices) {
    auto shortLived = Clip(2);
    source->PlayOneShot(shortLived.get());
    source->PlayOneShot(half.get());
    // The source still has a one-shot of this clip; its voice must go with the clip, leaving only
    // that of the other one-shot.
    shortLived.reset();
    Frame(0.1);
    EXPECT_EQ(output->VoiceCount(), 1);

    // The remaining one-shot is only 0.1 s into its 0.5 s, so the next frame cannot end it by
    // time; destroying its object has to.
    Platform::Object::Destroy(source->gameObject());
    Frame(0.1);
    EXPECT_EQ(output->VoiceCount(), 0);
}

// A plain test, because the fixture would add an output; here the source has to keep time from the
// engine's steps alone.
TEST(AudioSourceWithoutOutputTest, PlaysSilentlyOnTheSameClock) {
    Platform::Engine engine;
    auto clip = Clip(0.5);
    auto* source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
    source->PlayOneShot(clip.get());
    engine.Step(0.4999);
    EXPECT_TRUE(source->isPlaying());
    engine.Step(0.0001);
    EXPECT_FALSE(source->isPlaying());
}

} // namespace
