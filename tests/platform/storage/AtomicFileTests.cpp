/*
 * Checks whole-file replacement and bounded reading against a real temporary folder. The writing
 * tests look at both the target's content and the folder's listing, so a temporary file left
 * behind fails them just as wrong content does. Failures come from real conditions: an absent
 * folder, a folder in the target's place, a file size limit. The last test passes explicit size
 * limits to the reader and needs no fixture.
 */
#include "platform/storage/AtomicFile.h"

#include "support/TempDataFolder.h"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <vector>

namespace {
using Platform::AtomicFile;
namespace fs = std::filesystem;

// An absent file comes back as "<missing>", which keeps it distinct from an empty file, whose text
// is "".
std::string ReadText(const fs::path& path) {
    auto bytes = AtomicFile::ReadAll(path);
    return bytes ? std::string(reinterpret_cast<const char*>(bytes->data()), bytes->size()) : "<missing>";
}

// Sorted because directory_iterator gives no particular order and the callers compare whole lists.
std::vector<std::string> Entries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

class AtomicFileTest : public testing::Test {
protected:
    Tests::TempDataFolder _temp;
    fs::path _target = _temp.File("data");
};

TEST_F(AtomicFileTest, WriteReplacesContentAndLeavesOnlyTheTarget) {
    EXPECT_EQ(AtomicFile::ReadAll(_target), std::nullopt);

    AtomicFile::WriteText(_target, "first version, the longer one");
    // Zero bytes, 0xFF and a newline show up text conversion or stopping at a terminator. At 4
    // bytes against the 29 of the text before, a leftover tail would show too.
    const std::vector<std::byte> binary{std::byte{0}, std::byte{0xFF}, std::byte{'\n'}, std::byte{0}};
    AtomicFile::Write(_target, binary);

    EXPECT_EQ(AtomicFile::ReadAll(_target), binary);
    EXPECT_EQ(Entries(_temp.path()), std::vector<std::string>{"data"});

    AtomicFile::WriteText(_target, "");
    EXPECT_EQ(ReadText(_target), "");
}

TEST_F(AtomicFileTest, ReadAllOfAFolderThrows) {
    EXPECT_THROW(AtomicFile::ReadAll(_temp.path()), std::system_error);
}

// Each case makes one step of the write fail; the folder must look exactly as before and the error must
// name the target.
TEST_F(AtomicFileTest, FailedWriteKeepsTheOldFileAndRemovesTheTemporary) {
    // 4 MiB, four times the 1 MiB limit set below, so the write cannot fit.
    const std::string big(4 << 20, 'n');
    struct Case {
        const char* label;
        fs::path target;
        std::function<void()> write;
    };
    const fs::path folderTarget = _temp.File("folder");
    const fs::path missingTarget = _temp.path() / "missing" / "data";
    const Case cases[] = {
        {"folder missing", missingTarget, [&] { AtomicFile::WriteText(missingTarget, "new"); }},
        {"target is a folder", folderTarget, [&] { AtomicFile::WriteText(folderTarget, "new"); }},
        {"disk full mid-write", _target,
         [&] {
             // A file size limit makes write() fail part-way, as a full disk would.
             rlimit old{};
             getrlimit(RLIMIT_FSIZE, &old);
             rlimit small = old;
             small.rlim_cur = 1 << 20;
             // Going over RLIMIT_FSIZE raises SIGXFSZ, which by default ends the process. Ignored,
             // it lets write() return an error instead, so this has to happen before anything is
             // written.
             auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
             setrlimit(RLIMIT_FSIZE, &small);
             // WriteText is expected to throw, so the restoring sits in a destructor that runs as
             // the stack unwinds. Otherwise the small limit would outlive this case.
             struct Restore {
                 rlimit limit;
                 void (*handler)(int);
                 ~Restore() {
                     setrlimit(RLIMIT_FSIZE, &limit);
                     std::signal(SIGXFSZ, handler);
                 }
             } restore{old, oldHandler};
             AtomicFile::WriteText(_target, big);
         }},
    };
    // The lambdas above run in the loop below, so this state is in place before the first case.
    // The file inside the folder makes a replacement of the folder visible.
    AtomicFile::WriteText(_target, "old");
    fs::create_directory(folderTarget);
    std::ofstream(folderTarget / "inside") << "kept";
    const auto before = Entries(_temp.path());

    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        try {
            c.write();
            ADD_FAILURE() << "the write succeeded";
        } catch (const std::system_error& error) {
            EXPECT_NE(std::string(error.what()).find(c.target.string()), std::string::npos) << error.what();
        }
        EXPECT_EQ(Entries(_temp.path()), before);
        EXPECT_EQ(ReadText(_target), "old");
        EXPECT_EQ(ReadText(folderTarget / "inside"), "kept");
    }
}

TEST_F(AtomicFileTest, ConcurrentWritersLeaveOneCompleteVersion) {
    constexpr int Writers = 8;
    constexpr int Rounds = 20;
    std::vector<std::string> contents;
    for (int i = 0; i < Writers; ++i) {
        // Each version has its own letter and length, 20000 to 20007 characters, so a mixture or a
        // cut-off version equals none of them.
        contents.push_back(std::string(20000 + i, static_cast<char>('a' + i)));
    }
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < Writers; ++i) {
        // i is copied because the loop goes on changing it while the thread runs. An exception
        // leaving a thread would end the process, so failures are counted instead.
        threads.emplace_back([&, i] {
            for (int round = 0; round < Rounds; ++round) {
                try {
                    AtomicFile::WriteText(_target, contents[i]);
                } catch (const std::exception&) {
                    ++failures;
                }
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(failures, 0);
    EXPECT_NE(std::find(contents.begin(), contents.end(), ReadText(_target)), contents.end());
    EXPECT_EQ(Entries(_temp.path()), std::vector<std::string>{"data"});
}

} // namespace

namespace {

// Only regular files of a bounded size are read: a FIFO, a device or a big file fails at once.
TEST(AtomicFileRead, OnlyRegularFilesWithinTheLimitAreRead) {
    Tests::TempDataFolder folder;
    // Opening a FIFO for reading normally blocks until a writer appears, and none does here, so a
    // read that did not refuse it would hang the test.
    ASSERT_EQ(::mkfifo(folder.File("fifo").c_str(), 0644), 0);
    std::ofstream(folder.File("big"), std::ios::binary) << std::string(2000, 'x');
    const struct {
        std::filesystem::path path;
        const char* reason;
    } cases[] = {{folder.File("fifo"), "not a regular file"},
                 {"/dev/zero", "not a regular file"},
                 {folder.File("big"), "larger than 1000 bytes"},
                 {folder.path(), "Is a directory"}};
    for (const auto& c : cases) {
        try {
            Platform::AtomicFile::ReadAll(c.path, 1000);
            ADD_FAILURE() << c.path << " was read";
        } catch (const std::system_error& error) {
            EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos) << error.what();
        }
    }
    // The limit is inclusive: 2000 bytes pass a limit of 2000.
    EXPECT_EQ(Platform::AtomicFile::ReadAll(folder.File("big"), 2000)->size(), 2000u);
}

} // namespace
