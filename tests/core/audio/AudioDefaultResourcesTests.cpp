/*
 * Checks the shared audio asset and the game's sounds as they come out of Resources. The first
 * test compares pointers to show that the asset and direct loads share the same cached objects,
 * the second points the loader at a folder without assets, and the last measures the samples of
 * each listed sound. The cache and the assets folder are process-wide, so the tests that change
 * them put them back.
 */
#include "AudioFixture.h"

#include "core/audio/AudioDefaultResources.h"
#include "core/audio/GameSounds.h"
#include "platform/engine/Exceptions.h"
#include "platform/resources/Resources.h"

#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>

namespace {
using Core::Audio::AudioDefaultResources;
using Core::Audio::AudioType;
using Core::Audio::GameSounds;
using Platform::Resources;

TEST(AudioDefaultResourcesTest, LoadsTheGameAssetOnceAndLoadsAgainAfterTheCacheIsCleared) {
    AudioDefaultResources* resources = AudioDefaultResources::Instance();
    ASSERT_NE(resources, nullptr);
    ASSERT_NE(resources->fxMixer, nullptr);
    ASSERT_NE(resources->backgroundMixer, nullptr);
    EXPECT_EQ(resources->fxMixer->name(), "FxMixer");
    EXPECT_EQ(resources->backgroundMixer->name(), "BackgroundMixer");
    EXPECT_EQ(resources->mainTheme, Resources::Load<Platform::AudioClip>(GameSounds::MainTheme));
    EXPECT_EQ(resources->buttonClip, Resources::Load<Platform::AudioClip>(GameSounds::ButtonClick));
    EXPECT_EQ(resources->toggleOnClip, Resources::Load<Platform::AudioClip>(GameSounds::ToggleOn));
    EXPECT_EQ(resources->toggleOffClip, Resources::Load<Platform::AudioClip>(GameSounds::ToggleOff));
    EXPECT_NE(resources->toggleOnClip, resources->toggleOffClip);
    EXPECT_EQ(AudioDefaultResources::Instance(), resources);
    EXPECT_EQ(Resources::Load<AudioDefaultResources>(AudioDefaultResources::Path), resources);

    // The old pointer is not used after this. Nor is it compared with the new one, since a new
    // object may land at the same address.
    Resources::Clear();
    AudioDefaultResources* reloaded = AudioDefaultResources::Instance();
    ASSERT_NE(reloaded, nullptr);
    EXPECT_NE(reloaded->mainTheme, nullptr);
    // The next test needs an empty cache: an asset still held there would be found without the
    // folder being read.
    Resources::Clear();
}

TEST(AudioDefaultResourcesTest, AMissingAssetIsNullWithAWarningAndMixersCannotBeFound) {
    Platform::LogCapture log;
    std::filesystem::path previous = Resources::AssetsFolder();
    Resources::SetAssetsFolder(std::filesystem::temp_directory_path() / "tolvane-no-assets");
    EXPECT_EQ(AudioDefaultResources::Instance(), nullptr);
    EXPECT_EQ(log.Count(Platform::LogLevel::Warning, "AudioDefaultResources"), 1u);
    {
        // An engine of its own, in a scope that ends before the registry is cleared and the folder
        // restored, so the manager's object is not left running past them.
        Platform::Engine engine;
        auto* manager =
            Platform::GameObject::Create("AudioManager")->AddComponent<Core::Audio::AudioManager>();
        EXPECT_THROW(manager->GetMixer(AudioType::Sound), Platform::NullReferenceException);
    }
    Core::ManagersSystem::ManagersHolder::ClearForTests();
    // Later tests load from this folder. The checks above are EXPECT, not ASSERT, so a failing one
    // still gets here.
    Resources::SetAssetsFolder(previous);
}

// The game's sounds are recipes rendered at load time: each must load, be heard, fit its use, and never
// clip.
TEST(GameSoundsTest, EverySoundLoadsAudibleWithinItsLengthAndUnclipped) {
    struct Case {
        const char* path;
        float minimum, maximum; // seconds
    };
    const Case cases[] = {
        {GameSounds::ButtonClick, 0.02f, 0.2f}, {GameSounds::ToggleOn, 0.05f, 0.3f},
        {GameSounds::ToggleOff, 0.05f, 0.3f},   {GameSounds::PlaneAppear, 0.1f, 1},
        {GameSounds::Explosion, 0.3f, 1.5f},    {GameSounds::Coins, 0.1f, 0.6f},
        {GameSounds::WindowOpen, 0.05f, 0.4f},  {GameSounds::WindowClose, 0.05f, 0.4f},
        {GameSounds::MainTheme, 4, 16},
    };
    Core::Audio::AudioDefaultResources::RegisterLoader();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        auto* clip = Resources::Load<Platform::AudioClip>(c.path);
        ASSERT_NE(clip, nullptr);
        EXPECT_GE(clip->length(), c.minimum);
        EXPECT_LE(clip->length(), c.maximum);
        float peak = 0;
        for (float sample : clip->data()) {
            // Has to come before the peak: std::max(peak, NaN) keeps peak, so a NaN sample would
            // otherwise pass unnoticed.
            ASSERT_TRUE(std::isfinite(sample));
            peak = std::max(peak, std::abs(sample));
        }
        EXPECT_GT(peak, 0.2f);
        EXPECT_LT(peak, 0.99f);
    }
    Resources::Clear();
}

} // namespace
