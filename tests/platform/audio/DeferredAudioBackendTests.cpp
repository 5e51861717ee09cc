#include "platform/audio/DeferredAudioBackend.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/engine/Log.h"

#include <future>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

namespace {
using Platform::AudioClip;
using Platform::DeferredAudioBackend;
using Platform::IAudioBackend;
using Platform::NullAudioBackend;

std::unique_ptr<AudioClip> Clip() {
    return std::make_unique<AudioClip>("Test", 1000, 1, std::vector<float>(1000, 0.0f));
}

// An opening held until the test lets it finish, giving a null back end the test can look into.
struct HeldOpening {
    std::promise<void> release;
    NullAudioBackend* opened = nullptr;

    DeferredAudioBackend::Opener Opener() {
        return [this, wait = release.get_future().share()]() -> std::unique_ptr<IAudioBackend> {
            wait.wait();
            auto backend = std::make_unique<NullAudioBackend>();
            opened = backend.get();
            return backend;
        };
    }
};

// What the game asks for while the device opens is what sounds once it is open: the latest gain and
// pause of each voice, nothing of those stopped or whose clip went, and later calls reach the device.
TEST(DeferredAudioBackendTest, VoicesStartedBeforeTheDeviceOpensSoundOnItAsTheyStandThen) {
    HeldOpening opening;
    DeferredAudioBackend backend(opening.Opener());
    auto music = Clip(), click = Clip(), gone = Clip();
    EXPECT_EQ(backend.name(), "opening");
    auto theme = backend.Start(*music, true, 0.2f);
    auto stopped = backend.Start(*click, false, 1);
    auto orphan = backend.Start(*gone, false, 1);
    ASSERT_NE(theme, 0u);
    ASSERT_NE(stopped, 0u);
    ASSERT_NE(orphan, 0u);
    backend.SetGain(theme, 0.6f);
    backend.SetPaused(theme, true);
    backend.Stop(stopped);
    gone.reset();
    EXPECT_EQ(backend.VoiceCount(), 2);
    EXPECT_EQ(backend.SoundingVoiceCount(), 1);
    backend.Update();
    EXPECT_FALSE(backend.open());

    opening.release.set_value();
    backend.WaitUntilOpen();
    ASSERT_NE(opening.opened, nullptr);
    EXPECT_EQ(backend.name(), "null");
    ASSERT_EQ(opening.opened->voices().size(), 1u);
    const auto& sounding = opening.opened->voices().begin()->second;
    EXPECT_EQ(sounding.clip, music.get());
    EXPECT_TRUE(sounding.loop);
    EXPECT_FLOAT_EQ(sounding.gain, 0.6f);
    EXPECT_TRUE(sounding.paused);

    backend.SetPaused(theme, false);
    EXPECT_FALSE(opening.opened->voices().begin()->second.paused);
    auto later = backend.Start(*click, false, 1);
    EXPECT_EQ(opening.opened->VoiceCount(), 2);
    backend.Stop(theme);
    backend.Stop(later);
    backend.Stop(orphan);
    EXPECT_EQ(opening.opened->VoiceCount(), 0);
}

// No device (the opening gave nothing, or failed): the game plays on, silently.
TEST(DeferredAudioBackendTest, AnOpeningThatGivesNothingLeavesItSilent) {
    Platform::LogCapture log;
    for (bool throws : {false, true}) {
        DeferredAudioBackend backend([throws]() -> std::unique_ptr<IAudioBackend> {
            if (throws) {
                throw std::runtime_error("no such device");
            }
            return nullptr;
        });
        auto clip = Clip();
        auto early = backend.Start(*clip, true, 1);
        backend.WaitUntilOpen();
        EXPECT_EQ(backend.name(), "null") << throws;
        EXPECT_EQ(backend.VoiceCount(), 0) << throws;
        EXPECT_NE(backend.Start(*clip, false, 1), 0u) << throws;
        backend.SetGain(early, 0.5f);
        backend.Stop(early);
    }
    EXPECT_EQ(log.Count(Platform::LogLevel::Warning, "no such device"), 1u);
}

} // namespace
