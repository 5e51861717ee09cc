/*
 * Checks where account values come from and what is logged about them. A value is looked up in the
 * environment first and then in a JSON file, must match the form the caller passes, and is kept
 * until Reload. Refused values show up in warnings by name only.
 */
#include "platform/engine/Log.h"
#include "platform/sdk/AccountSettings.h"
#include "platform/storage/AtomicFile.h"
#include "support/TempDataFolder.h"

#include <cstdlib>
#include <gtest/gtest.h>

using namespace Platform;
using Platform::Sdk::AccountSettings;

namespace {

// The last text is put into warnings, as in \"TOLVANE_API_KEY is not 32 hex digits\".
const Platform::Sdk::AccountValueForm HexForm{Platform::Sdk::AccountValueForm::Characters::LowerHex, 32, 32,
                                              "32 hex digits"};

class AccountSettingsTest : public ::testing::Test {
protected:
    Tests::TempDataFolder folder;
    LogCapture log;

    void SetUp() override {
        AtomicFile::WriteText(folder.File("services.json"), R"({
            "api_key": "0123456789abcdef0123456789abcdef",
            "bad_key": "not hex at all",
            "number_key": 42
        })");
        AccountSettings::SetFile(folder.File("services.json"));
    }
    // The environment and the settings file are shared by the whole process, so both are reset or
    // they would reach the next test.
    void TearDown() override {
        unsetenv("TOLVANE_API_KEY");
        AccountSettings::SetFile({});
    }
    std::string Get(const char* key) { return AccountSettings::Get(key, HexForm); }
};

TEST_F(AccountSettingsTest, TheEnvironmentOverridesTheFileWhenItHasTheForm) {
    EXPECT_EQ(Get("api_key"), "0123456789abcdef0123456789abcdef");

    setenv("TOLVANE_API_KEY", "ffffffffffffffffffffffffffffffff", 1);
    EXPECT_EQ(Get("api_key"), "0123456789abcdef0123456789abcdef") << "read once and kept";
    AccountSettings::Reload();
    EXPECT_EQ(Get("api_key"), "ffffffffffffffffffffffffffffffff");

    // A malformed variable does not hide the file: the lookup warns and goes on to the value
    // there.
    setenv("TOLVANE_API_KEY", "secret-but-malformed", 1);
    AccountSettings::Reload();
    EXPECT_EQ(Get("api_key"), "0123456789abcdef0123456789abcdef");
    EXPECT_EQ(log.Count(LogLevel::Warning, "TOLVANE_API_KEY is not 32 hex digits"), 1u);
    EXPECT_FALSE(log.Contains("secret-but-malformed"));
}

TEST_F(AccountSettingsTest, ValuesOfTheWrongFormOrMissingAreEmptyWithAWarningThatHidesThem) {
    EXPECT_EQ(Get("bad_key"), "");
    // The JSON number 42 is refused like a malformed string; it is not turned into text.
    EXPECT_EQ(Get("number_key"), "");
    EXPECT_EQ(Get("missing_key"), "");
    EXPECT_EQ(log.Count(LogLevel::Warning, "\"bad_key\""), 2u); // refused, then nothing left
    EXPECT_EQ(log.Count(LogLevel::Warning, "\"missing_key\""), 1u);
    EXPECT_FALSE(log.Contains("not hex at all"));

    AtomicFile::WriteText(folder.File("services.json"), "{ damaged");
    // Without this the settings read before the file was overwritten would stay in use.
    AccountSettings::Reload();
    EXPECT_EQ(Get("api_key"), "");
    EXPECT_TRUE(log.Contains("are not a JSON object"));
}

TEST(AccountSettingsRedactTest, ShowsOnlyTheLengthAndTheLastFourOfLongValues) {
    EXPECT_EQ(AccountSettings::Redact(""), "(empty)");
    // Four of five characters would give nearly all of a short value away, so only its length is
    // shown. Of the twelve below, the last four appear.
    EXPECT_EQ(AccountSettings::Redact("short"), "**** (5 characters)");
    EXPECT_EQ(AccountSettings::Redact("0123456789ab"), "****89ab (12 characters)");
    EXPECT_EQ(AccountSettings::EnvironmentName("applovin_sdk_key"), "TOLVANE_APPLOVIN_SDK_KEY");
}

} // namespace
