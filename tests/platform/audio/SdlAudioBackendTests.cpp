/*
 * Exercises the SDL backend on SDL's dummy driver, from single voices up to an audio source played
 * through a running engine. The fixture captures the log and opens a fresh backend before each
 * test, so a test can count warnings as well as voices. Two tests release that backend first
 * because they open the device in another way. The last one steps the engine by hand, so game time
 * decides when its voice ends.
 */
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SdlAudioBackend.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string_view>

namespace {
using Platform::AudioClip;
using Platform::SdlAudioBackend;

bool OnCi() {
    const char* ci = std::getenv("CI");
    return ci != nullptr && std::string_view(ci) == "true";
}

// SDL on its dummy driver: real mixing, no sound card. On CI this must work; elsewhere a machine
// without SDL audio skips.
class SdlAudioBackendTest : public testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        backend = SdlAudioBackend::Open();
        if (!backend) {
            // FAIL and GTEST_SKIP both return from here and keep the test body from running, so
            // the tests use backend without a null check.
            if (OnCi()) {
                FAIL() << "SDL audio did not start on the dummy driver";
            }
            GTEST_SKIP() << "SDL audio is not available here";
        }
    }

    AudioClip Tone(double seconds) {
        std::vector<float> samples(size_t(seconds * 22050));
        for (size_t i = 0; i < samples.size(); ++i) {
            samples[i] = 0.5f * float(std::sin(double(i) * 0.1));
        }
        return AudioClip("Tone", 22050, 1, std::move(samples));
    }

    // Declared before backend, so it is already capturing when SetUp opens the device and is
    // destroyed after it.
    Platform::LogCapture log;
    std::unique_ptr<SdlAudioBackend> backend;
};

TEST_F(SdlAudioBackendTest, VoicesPlayPauseAndStopOnMixerChannels) {
    EXPECT_EQ(backend->driver(), "dummy");
    AudioClip tone = Tone(5);
    auto first = backend->Start(tone, false, 1);
    auto second = backend->Start(tone, true, 0.5f);
    ASSERT_NE(first, 0u);
    ASSERT_NE(second, 0u);
    EXPECT_EQ(backend->VoiceCount(), 2);
    EXPECT_EQ(backend->SoundingVoiceCount(), 2);
    backend->SetPaused(first, true);
    EXPECT_EQ(backend->SoundingVoiceCount(), 1);
    backend->SetPaused(first, false);
    backend->SetGain(first, 0);
    backend->Stop(first);
    EXPECT_EQ(backend->VoiceCount(), 1);
    backend->Stop(first); // a stopped voice is ignored
    backend->Stop(second);
    EXPECT_EQ(backend->VoiceCount(), 0);
}

TEST_F(SdlAudioBackendTest, MoreVoicesThanChannelsAreDroppedWithOneWarning) {
    AudioClip tone = Tone(5);
    // Looping voices do not run out, so each channel is still taken when the two extra starts are
    // tried.
    for (int i = 0; i < SdlAudioBackend::Channels; ++i) {
        ASSERT_NE(backend->Start(tone, true, 1), 0u);
    }
    EXPECT_EQ(backend->Start(tone, false, 1), 0u);
    EXPECT_EQ(backend->Start(tone, false, 1), 0u);
    EXPECT_EQ(log.Count(Platform::LogLevel::Warning, "channels are busy"), 1u);
}

TEST_F(SdlAudioBackendTest, ADriverThatCannotStartFallsBackToTheDummyDriver) {
    backend.reset();
    // The bad name does not reach later tests of this fixture, because SetUp writes "dummy" again.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    auto fallback = SdlAudioBackend::Open();
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(fallback->driver(), "dummy");
    EXPECT_EQ(log.Count(Platform::LogLevel::Warning, "dummy audio driver"), 1u);
}

TEST_F(SdlAudioBackendTest, SourcesDriveTheDeviceOnTheGameClock) {
    backend.reset(); // the system opens its own
    Platform::Engine engine;
    auto& system = Platform::AudioSystem::Install(engine, Platform::AudioOutput::Sdl);
    EXPECT_EQ(system.backend().name(), "sdl (dummy)");
    AudioClip tone = Tone(0.5);
    auto* source = Platform::GameObject::Create("Speaker")->AddComponent<Platform::AudioSource>();
    source->PlayOneShot(&tone);
    // The clip lasts 0.5 s, so after 0.25 s it is half played and still holds its voice.
    engine.Step(0.25);
    EXPECT_EQ(system.backend().VoiceCount(), 1);
    // Game time runs ahead of the device here; the source's clock ends the voice all the same.
    engine.Step(0.25);
    EXPECT_EQ(system.backend().VoiceCount(), 0);
}

} // namespace
