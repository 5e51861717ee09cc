/*
 * Checks that the registered audio loaders turn files in an assets folder into clips and mixers,
 * and that unusable files load as null with a warning. The fixture points the static Resources at
 * a fresh temporary folder, and its destructor puts the earlier folder back. Each test writes its
 * files first, then loads them by path without the extension and reads the log captured since the
 * fixture was built.
 */
#include "platform/audio/AudioAssetLoaders.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/engine/Log.h"
#include "platform/resources/Resources.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace {
namespace fs = std::filesystem;
using Platform::AudioClip;
using Platform::AudioMixer;
using Platform::LogLevel;
using Platform::Resources;

// An assets folder of the test's own, with the audio loaders registered.
class AudioAssetLoadersTest : public testing::Test {
protected:
    AudioAssetLoadersTest() : _previous(Resources::AssetsFolder()) {
        // mkdtemp overwrites the six X's in place, so the pattern has to be a writable string, not
        // a literal.
        std::string pattern = (fs::temp_directory_path() / "tolvane-assets-XXXXXX").string();
        root = mkdtemp(pattern.data());
        Resources::SetAssetsFolder(root);
        Platform::AudioAssetLoaders::Register();
    }
    ~AudioAssetLoadersTest() override {
        Resources::Clear();
        // The earlier folder is put back before the temporary one is removed, so Resources is not
        // left pointing at a deleted folder.
        Resources::SetAssetsFolder(_previous);
        fs::remove_all(root);
    }

    void Write(const std::string& path, const std::string& content) {
        // An ofstream does not create directories; without this the write would fail silently.
        fs::create_directories((root / path).parent_path());
        std::ofstream(root / path, std::ios::binary) << content;
    }

    Platform::LogCapture log;
    fs::path root;

private:
    fs::path _previous;
};

TEST_F(AudioAssetLoadersTest, ClipsFromWaveFilesAndRecipesAndMixersFromJson) {
    // 4 frames of 16-bit mono at 8000 Hz.
    std::string wav(
        "RIFF\0\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x40\x1f\0\0\x80\x3e\0\0\x02\0\x10\0data\x08\0\0\0"
        "\0\0\0\x40\0\0\0\xc0",
        52);
    // The explicit length, 44 header bytes and 8 sample bytes, keeps the zeros in the literal;
    // without it the string would end after "RIFF".
    Write("Sounds/Beep.wav", wav);
    Write("Sounds/Tone.json", R"({"sampleRate": 8000, "layers": [{"duration": 0.5}]})");
    Write("Audio/Fx.json",
          R"({"parameters": {"FxVolume": -6.0206, "Other": 0}, "volumeParameter": "FxVolume"})");

    AudioClip* beep = Resources::Load<AudioClip>("Sounds/Beep");
    ASSERT_NE(beep, nullptr);
    EXPECT_EQ(beep->name(), "Beep");
    EXPECT_EQ(beep->samples(), 4);
    // The second sample is the bytes 00 40, little-endian 0x4000, and 16384 / 32768 = 0.5.
    EXPECT_FLOAT_EQ(beep->data()[1], 0.5f);
    AudioClip* tone = Resources::Load<AudioClip>("Sounds/Tone");
    ASSERT_NE(tone, nullptr);
    EXPECT_FLOAT_EQ(tone->length(), 0.5f);
    AudioMixer* mixer = Resources::Load<AudioMixer>("Audio/Fx");
    ASSERT_NE(mixer, nullptr);
    EXPECT_EQ(mixer->name(), "Fx");
    // 10^(-6.0206 / 20) is 0.5.
    EXPECT_NEAR(mixer->outputGain(), 0.5f, 1e-4);
    EXPECT_TRUE(mixer->SetFloat("Other", 3));
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

TEST_F(AudioAssetLoadersTest, UnreadableAssetsLoadAsNullWithAWarningNamingThem) {
    Write("Sounds/Broken.json", R"({"layers": [{"wave": "organ", "duration": 1}]})");
    Write("Sounds/Notes.txt", "la la la");
    Write("Sounds/Short.wav", "RIFF");
    Write("Audio/Bad.json", R"({"parameters": {"A": 0}, "volumeParameter": "B"})");
    Write("Audio/Worse.json", R"({"parameters": {"A": "loud"}})");
    for (const char* path : {"Sounds/Broken", "Sounds/Notes", "Sounds/Short"}) {
        EXPECT_EQ(Resources::Load<AudioClip>(path), nullptr) << path;
        EXPECT_EQ(log.Count(LogLevel::Warning, path), 1u) << path;
    }
    for (const char* path : {"Audio/Bad", "Audio/Worse"}) {
        EXPECT_EQ(Resources::Load<AudioMixer>(path), nullptr) << path;
        EXPECT_EQ(log.Count(LogLevel::Warning, path), 1u) << path;
    }
    // Naming the path is not enough: the warnings also quote the field at fault, here the wave
    // "organ" and a volume parameter "B" where only "A" is listed.
    EXPECT_TRUE(log.Contains("\"wave\""));
    EXPECT_TRUE(log.Contains("\"volumeParameter\""));
}

} // namespace
