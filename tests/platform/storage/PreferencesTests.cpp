/*
 * Follows integer preferences between memory and a JSON file. Values change in static, shared
 * state; Save() writes them out, and Reload() discards that state so that the next access reads
 * the file again. The tests therefore use Reload() to stand in for a new run of the program, and
 * look at the file itself where its presence or content matters.
 */
#include "platform/storage/Preferences.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/storage/AtomicFile.h"
#include "support/TempDataFolder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

namespace {
using Platform::AtomicFile;
using Platform::LogCapture;
using Platform::LogLevel;
using Platform::Preferences;
namespace fs = std::filesystem;

std::string ReadFileText(const fs::path& path) {
    auto bytes = AtomicFile::ReadAll(path);
    return bytes ? std::string(reinterpret_cast<const char*>(bytes->data()), bytes->size()) : "<missing>";
}

class PreferencesTest : public testing::Test {
protected:
    Tests::TempDataFolder _temp;
    fs::path _file = _temp.File("prefs.json");
};

TEST_F(PreferencesTest, SavedValuesSurviveReloadAndUnsavedOnesDoNot) {
    EXPECT_EQ(Preferences::GetInt("Sound"), 0);
    EXPECT_EQ(Preferences::GetInt("SessionCount", 1), 1);
    // Asking for a value with a default must not create the key.
    EXPECT_FALSE(Preferences::HasKey("Sound"));

    Preferences::SetInt("Sound", 1);
    Preferences::SetInt("SessionCount", 41);
    Preferences::SetInt("SessionCount", 42);
    Preferences::SetInt("Low", std::numeric_limits<int>::min());
    ASSERT_TRUE(Preferences::Save());
    Preferences::SetInt("Music", 1); // never saved
    Preferences::Reload();

    EXPECT_EQ(Preferences::GetInt("Sound"), 1);
    EXPECT_EQ(Preferences::GetInt("SessionCount", 1), 42);
    EXPECT_EQ(Preferences::GetInt("Low"), std::numeric_limits<int>::min());
    EXPECT_TRUE(Preferences::HasKey("Sound"));
    EXPECT_FALSE(Preferences::HasKey("Music"));
    // The file is a plain JSON object of integers that other tools can read.
    EXPECT_EQ(nlohmann::json::parse(ReadFileText(_file)),
              nlohmann::json({{"Sound", 1}, {"SessionCount", 42}, {"Low", std::numeric_limits<int>::min()}}));
}

TEST_F(PreferencesTest, DeletionsPersist) {
    Preferences::SetInt("PrivacyPolicyAccepted", 1);
    Preferences::SetInt("Vibro", 1);
    Preferences::Save();

    Preferences::DeleteKey("Vibro");
    Preferences::DeleteKey("NeverSet");
    Preferences::Save();
    Preferences::Reload();
    EXPECT_FALSE(Preferences::HasKey("Vibro"));
    EXPECT_EQ(Preferences::GetInt("PrivacyPolicyAccepted"), 1);

    Preferences::DeleteAll();
    Preferences::Save();
    Preferences::Reload();
    EXPECT_FALSE(Preferences::HasKey("PrivacyPolicyAccepted"));
    EXPECT_EQ(nlohmann::json::parse(ReadFileText(_file)), nlohmann::json::object());
}

TEST_F(PreferencesTest, SaveWritesOnlyWhenSomethingChanged) {
    Preferences::GetInt("Sound");
    // With nothing to write, Save() still reports success.
    EXPECT_TRUE(Preferences::Save());
    EXPECT_FALSE(fs::exists(_file)) << "nothing changed, nothing to write";

    Preferences::SetInt("Sound", 1);
    Preferences::Save();
    // With the file gone, an unneeded write would be seen by its return.
    fs::remove(_file);
    Preferences::SetInt("Sound", 1); // same value: no change
    Preferences::Save();
    EXPECT_FALSE(fs::exists(_file));
}

TEST_F(PreferencesTest, FailedSaveKeepsChangesForTheNextSave) {
    Preferences::SetInt("Music", 1);
    fs::create_directory(_file); // the file cannot be replaced now
    {
        LogCapture log;
        EXPECT_FALSE(Preferences::Save());
        EXPECT_EQ(log.Count(LogLevel::Error, _file.string()), 1u);
    }
    fs::remove(_file);
    // The failed save must leave the change marked as unsaved, otherwise this call would find
    // nothing to write and the reload would lose Music.
    EXPECT_TRUE(Preferences::Save());
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetInt("Music"), 1);
}

TEST_F(PreferencesTest, DamagedFileGivesDefaultsAndIsKeptAside) {
    // Broken syntax, roots that are not objects, and values that are not integers in int range.
    // 4294967296 is 2^32, which cut to 32 bits would become 0, and -2147483649 is one below the
    // smallest int, which would wrap to 2147483647.
    const std::string damagedFiles[] = {
        "",
        "{\"Sound\": 1",
        "[1, 2]",
        "7",
        "{\"Sound\": \"1\"}",
        "{\"Sound\": 1.5}",
        "{\"Sound\": true}",
        "{\"Sound\": 4294967296}",
        "{\"Sound\": -2147483649}",
        "{\"Sound\": null}",
    };
    const fs::path damagedCopy = _temp.File("prefs.json.damaged");
    // An existing copy shows that a newer damaged file replaces it.
    AtomicFile::WriteText(damagedCopy, "an older damaged copy");
    for (const std::string& content : damagedFiles) {
        SCOPED_TRACE(content);
        AtomicFile::WriteText(_file, content);
        Preferences::Reload();
        // Capturing starts after Reload(), so the warning has to come from the first read below.
        // The count of one covers both GetInt and HasKey, so the second must not read and complain
        // again.
        LogCapture log;

        EXPECT_EQ(Preferences::GetInt("Sound", 5), 5);
        EXPECT_FALSE(Preferences::HasKey("Sound"));
        EXPECT_EQ(log.Count(LogLevel::Warning, _file.string()), 1u);
        EXPECT_EQ(ReadFileText(damagedCopy), content);
        // The file was moved, not copied, so the next save starts without it.
        EXPECT_FALSE(fs::exists(_file));
    }

    // Starting afresh works as usual.
    Preferences::SetInt("Sound", 1);
    ASSERT_TRUE(Preferences::Save());
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetInt("Sound"), 1);
}

TEST_F(PreferencesTest, EngineQuitSavesChanges) {
    {
        Platform::Engine engine;
        // Registered before the change; NotifyQuit() must write it, since nothing here calls
        // Save().
        Preferences::SaveOnQuit(engine);
        Preferences::SetInt("FirstSession", 1);
        engine.NotifyQuit();
    }
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetInt("FirstSession"), 1);
}

} // namespace
