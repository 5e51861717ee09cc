/*
 * Checks how the data folder is chosen, created and rejected. The override is static, shared
 * state, so a test sets or clears it before asking for a path; the environment counts only while
 * no override is set. Both Path() and Ensure() are expected to create the folder and to raise
 * DataFolderError when it cannot be used.
 */
#include "platform/storage/DataFolder.h"

#include "support/TempDataFolder.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {
using Platform::DataFolder;
using Platform::DataFolderError;
namespace fs = std::filesystem;

// Sets or unsets one environment variable for the scope, then puts the old value back.
class ScopedEnv {
public:
    // A null value unsets the variable. The old value is copied into a string first, because
    // setenv may invalidate the pointer from getenv.
    ScopedEnv(const char* name, const char* value) : _name(name) {
        if (const char* old = std::getenv(name)) {
            _old = old;
        }
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    // An empty _old means the variable was not set before, which differs from being set to an
    // empty string.
    ~ScopedEnv() { _old ? setenv(_name, _old->c_str(), 1) : unsetenv(_name); }

private:
    const char* _name;
    std::optional<std::string> _old;
};

class DataFolderTest : public testing::Test {
protected:
    Tests::TempDataFolder _temp;
};

TEST_F(DataFolderTest, ResolvesFromXdgDataHomeThenHomeAndIsCreated) {
    const fs::path xdg = _temp.path() / "xdg";
    const fs::path home = _temp.path() / "home";
    const fs::path homeFolder = home / ".local" / "share" / "tolvane";
    struct Case {
        const char* label;
        const char* xdgValue;
        fs::path expected;
    };
    const std::string xdgText = xdg.string();
    // An empty or relative XDG_DATA_HOME counts as unset, as the XDG base directory rules ask, and
    // the path falls back to HOME.
    const Case cases[] = {
        {"XDG_DATA_HOME set", xdgText.c_str(), xdg / "tolvane"},
        {"XDG_DATA_HOME unset", nullptr, homeFolder},
        {"XDG_DATA_HOME empty", "", homeFolder},
        {"XDG_DATA_HOME relative (invalid)", "relative/data", homeFolder},
    };
    DataFolder::ClearOverride();
    ScopedEnv homeEnv("HOME", home.c_str());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ScopedEnv xdgEnv("XDG_DATA_HOME", c.xdgValue);
        EXPECT_EQ(DataFolder::Path(), c.expected);
        EXPECT_TRUE(fs::is_directory(c.expected));
        EXPECT_EQ(DataFolder::File("prefs.json"), c.expected / "prefs.json");
    }

    // The override wins over the environment.
    ScopedEnv xdgEnv("XDG_DATA_HOME", xdgText.c_str());
    // Joining "" adds a trailing slash. fs::path treats "chosen/" and "chosen" as different, so
    // the next check holds only if the slash is dropped.
    DataFolder::SetOverride(_temp.path() / "chosen" / "");
    EXPECT_EQ(DataFolder::Path(), _temp.path() / "chosen");
    EXPECT_TRUE(fs::is_directory(_temp.path() / "chosen"));
}

TEST_F(DataFolderTest, EnsureCreatesAWritableFolderAndLeavesNoProbe) {
    const fs::path folder = _temp.path() / "a" / "b";
    DataFolder::SetOverride(folder);
    EXPECT_EQ(DataFolder::Ensure(), folder);
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_TRUE(fs::is_empty(folder));
}

TEST_F(DataFolderTest, UnusableFolderRaisesOneLineErrorNamingIt) {
    const fs::path file = _temp.path() / "plain-file";
    std::ofstream(file) << "x";
    struct Case {
        fs::path folder;
        std::string reason;
    };
    // The first path has a regular file as its parent, the second is that file itself; both must
    // give the same reason.
    const Case cases[] = {
        {file / "data", "Not a directory"},
        {file, "Not a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        DataFolder::SetOverride(c.folder);
        try {
            DataFolder::Ensure();
            ADD_FAILURE() << "Ensure accepted " << c.folder;
        } catch (const DataFolderError& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find(c.folder.string()), std::string::npos) << message;
            EXPECT_NE(message.find(c.reason), std::string::npos) << message;
            EXPECT_EQ(message.find('\n'), std::string::npos) << message;
            EXPECT_EQ(error.folder(), c.folder);
        }
        EXPECT_THROW(DataFolder::Path(), DataFolderError);
    }
}

} // namespace
