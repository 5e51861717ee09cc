/*
 * Checks the device services: the stored identifier, opening web addresses, frame rate and sleep
 * settings, quitting, and what is reported about the build. Much of this state is static and
 * outlives a single test, so tests that change it put a value back at the end. The identifier
 * tests run in temporary data folders. The address tests either record what reaches a replacement
 * opener or let the default one start a real script found through PATH.
 */
#include "platform/device/Device.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Exceptions.h"
#include "platform/engine/Log.h"
#include "platform/storage/AtomicFile.h"
#include "support/TempDataFolder.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {
using Platform::Device;
using Platform::LogCapture;
using Platform::LogLevel;
namespace fs = std::filesystem;

// A file that cannot be read gives "<missing>", which shows up in the message of a failed
// comparison instead of crashing the test.
std::string ReadText(const fs::path& path) {
    auto bytes = Platform::AtomicFile::ReadAll(path);
    return bytes ? std::string(reinterpret_cast<const char*>(bytes->data()), bytes->size()) : "<missing>";
}

// Exactly 32 lowercase hex digits; capitals do not pass, which is why the uppercase entry below
// counts as damaged.
bool IsDeviceId(const std::string& id) {
    return id.size() == 32 && id.find_first_not_of("0123456789abcdef") == std::string::npos;
}

TEST(DeviceIdTest, StableAcrossCallsAndRunsAndOwnedByTheDataFolder) {
    std::string first;
    fs::path firstFolder;
    {
        Tests::TempDataFolder folder;
        first = Device::DeviceUniqueIdentifier();
        EXPECT_TRUE(IsDeviceId(first)) << first;
        EXPECT_EQ(Device::DeviceUniqueIdentifier(), first);
        EXPECT_EQ(ReadText(folder.File("device-id")), first + "\n");

        // Another installation (data folder) has its own identifier...
        Tests::TempDataFolder other;
        // The newer temporary folder is now the data folder and holds no file yet, so this call
        // has to make a new identifier.
        std::string second = Device::DeviceUniqueIdentifier();
        EXPECT_TRUE(IsDeviceId(second));
        EXPECT_NE(second, first);

        // ...and coming back reads the stored one, as a later run does.
        Platform::DataFolder::SetOverride(folder.path());
        EXPECT_EQ(Device::DeviceUniqueIdentifier(), first);
    }
}

TEST(DeviceIdTest, DamagedFileIsRegenerated) {
    const std::string damaged[] = {
        "",
        "\n",
        "not an identifier",
        "0123456789abcdef0123456789abcde",   // 31 digits
        "0123456789abcdef0123456789abcdef0", // 33 digits
        "0123456789ABCDEF0123456789ABCDEF",
    };
    for (const std::string& content : damaged) {
        SCOPED_TRACE(content);
        Tests::TempDataFolder folder;
        Platform::AtomicFile::WriteText(folder.File("device-id"), content);
        // Created for each content, and after the file is written, so the count below covers one
        // regeneration only.
        LogCapture log;
        std::string id = Device::DeviceUniqueIdentifier();
        EXPECT_TRUE(IsDeviceId(id)) << id;
        // The new identifier must also replace the bad content on disk, or the next run would find
        // the damage again and change the identifier once more.
        EXPECT_EQ(ReadText(folder.File("device-id")), id + "\n");
        EXPECT_EQ(log.Count(LogLevel::Warning, "device-id"), 1u);
    }
}

// Replaces the URL opener for one test with one that records what it is given.
class OpenUrlTest : public testing::Test {
protected:
    OpenUrlTest() {
        Device::SetUrlOpener([this](const std::string& url) {
            _opened.push_back(url);
            return _openerResult;
        });
    }
    // The installed function holds a pointer to this fixture and must not stay behind once the
    // fixture is gone. DefaultUrlOpenerTest also counts on null bringing the default opener back.
    ~OpenUrlTest() override { Device::SetUrlOpener(nullptr); }

    std::vector<std::string> _opened;
    bool _openerResult = true;
};

TEST_F(OpenUrlTest, WebAddressesGoToTheOpenerUnchanged) {
    // The scheme is matched without regard to case, and characters outside ASCII are let through
    // as they are.
    const std::string accepted[] = {
        "http://example.com",   "https://example.com/privacy?lang=en&v=2#top",
        "HTTPS://EXAMPLE.COM/", "hTtP://example.com/%20encoded",
        "https://例え.jp/パス",
    };
    for (const std::string& url : accepted) {
        SCOPED_TRACE(url);
        _opened.clear();
        EXPECT_TRUE(Device::OpenUrl(url));
        // Comparing the whole list proves both that the opener ran once and that it got the
        // address byte for byte.
        EXPECT_EQ(_opened, std::vector<std::string>{url});
    }
    // The address is fine this time, so the false can only come from the opener, whose result is
    // passed on.
    _openerResult = false;
    EXPECT_FALSE(Device::OpenUrl("https://example.com"));
}

TEST_F(OpenUrlTest, EverythingElseIsRefusedWithAWarning) {
    // The last entry has a zero byte inside and needs its length of 22 spelled out. Built from a
    // plain C string it would end after the slash, and that is an address OpenUrl accepts.
    const std::string refused[] = {
        "",
        "file:///etc/passwd",
        "javascript:alert(1)",
        "-flag",
        "--help",
        "ftp://example.com",
        "example.com",
        "http://",
        "https:/example.com",
        " https://example.com",
        "https://example.com/a b",
        "https://example.com/\nhttps://evil.example",
        "https://example.com/\t",
        "https://example.com/\r",
        "https://example.com/\x7f",
        std::string("https://example.com/\0x", 22),
    };
    for (const std::string& url : refused) {
        SCOPED_TRACE(url);
        LogCapture log;
        EXPECT_FALSE(Device::OpenUrl(url));
        // Stops here when nothing was logged, because the next check reads the first line.
        ASSERT_EQ(log.Count(LogLevel::Warning), 1u);
        EXPECT_EQ(log.Lines()[0].text.find('\n'), std::string::npos)
            << "the address must not split the log line";
    }
    EXPECT_TRUE(_opened.empty());
}

// The default opener, against a stand-in `xdg-open` early on PATH that records its arguments.
TEST(DefaultUrlOpenerTest, StartsXdgOpenWithTheAddressAsItsOnlyArgument) {
    Tests::TempDataFolder temp;
    const fs::path bin = temp.path() / "bin";
    const fs::path record = temp.File("arguments");
    fs::create_directory(bin);
    {
        std::ofstream script(bin / "xdg-open");
        // Writes the number of arguments and then each argument on its own line. The output goes
        // to a ".part" file that is renamed when complete, so the loop below, which only waits for
        // the record to exist, cannot read half of it.
        script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"$0.part\" && mv \"$0.part\" '"
               << record.string() << "'\n";
    }
    fs::permissions(bin / "xdg-open", fs::perms::owner_all);
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (bin.string() + ":" + oldPath).c_str(), 1);

    // A shell would run the command after ';' and cut the address at '&'.
    const std::string url = "https://example.com/a;touch${IFS}pwned&b=$(id)";
    const bool opened = Device::OpenUrl(url);
    // Restored before the assertion, which would leave the test at once and keep the changed PATH
    // for the tests that follow.
    setenv("PATH", oldPath.c_str(), 1);
    ASSERT_TRUE(opened);

    // The opener does not wait for the program; this waits for it, with a generous bound.
    for (int i = 0; i < 1000 && !fs::exists(record); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The leading 1 is the argument count, so the address arrived whole and with nothing added.
    EXPECT_EQ(ReadText(record), "1\n" + url + "\n");
    // A shell would have run the touch command and left this file in the working directory.
    EXPECT_FALSE(fs::exists(fs::current_path() / "pwned"));
}

TEST(DeviceSettingsTest, FrameRateGoesToTheRunningEngineAndIsRememberedWithout) {
    // No engine is running yet, so Device has to remember the value itself. While an engine lives,
    // a rate set on either side is seen from the other.
    Device::SetTargetFrameRate(30);
    EXPECT_EQ(Device::targetFrameRate(), 30);
    {
        Platform::Engine engine;
        Device::SetTargetFrameRate(60);
        EXPECT_EQ(engine.targetFrameRate(), 60);
        engine.SetTargetFrameRate(45);
        EXPECT_EQ(Device::targetFrameRate(), 45);
    }
    // The setting is shared by the whole process, so 45 or 60 must not carry over into later
    // tests.
    Device::SetTargetFrameRate(-1);
}

TEST(DeviceSettingsTest, SleepTimeoutTakesSecondsOrTheTwoSpecialValues) {
    // 120 comes last on purpose: the check after the refused -3 expects to find it unchanged.
    for (int timeout : {Platform::SleepTimeout::NeverSleep, Platform::SleepTimeout::SystemSetting, 0, 120}) {
        Device::SetSleepTimeout(timeout);
        EXPECT_EQ(Device::sleepTimeout(), timeout);
    }
    EXPECT_THROW(Device::SetSleepTimeout(-3), Platform::ArgumentOutOfRangeException);
    EXPECT_EQ(Device::sleepTimeout(), 120);
    Device::SetSleepTimeout(Platform::SleepTimeout::SystemSetting);
}

TEST(DeviceTest, QuitAsksTheRunningEngineToStop) {
    Platform::Engine engine;
    EXPECT_FALSE(engine.quitRequested());
    Device::Quit();
    EXPECT_TRUE(engine.quitRequested());
}

TEST(DeviceTest, DevelopmentBuildFollowsTheBuildUnlessSet) {
#if defined(TOLVANE_DEVELOPMENT_BUILD)
    EXPECT_TRUE(Device::IsDevelopmentBuild());
#else
    EXPECT_FALSE(Device::IsDevelopmentBuild());
#endif
    // Kept so that the override can be undone and later tests see the value of the build again.
    const bool compiled = Device::IsDevelopmentBuild();
    Device::SetDevelopmentBuild(!compiled);
    EXPECT_EQ(Device::IsDevelopmentBuild(), !compiled);
    Device::SetDevelopmentBuild(compiled);
}

TEST(DeviceTest, ReportsTheBuildPlatform) {
    EXPECT_EQ(Device::GetPlatform(), Platform::RuntimePlatform::LinuxPlayer);
}

} // namespace
