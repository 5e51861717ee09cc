// The save around its backup and on a failing disk: a missing save goes on from its backup, a backup that
// cannot be kept does not cost the save, files that are no save (a folder, a FIFO, far too big) are set
// aside without a hang, and every system call of a write, failing in turn, leaves a readable save that the
// next write replaces.
#include "core/storage/BinarySerializer.h"
#include "core/storage/DataSaveSystem.h"
#include "core/storage/DataSaver.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/FileCalls.h"
#include "support/EngineFixture.h"
#include "support/TempDataFolder.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using namespace Platform;
using namespace Core::DataStorage;
using Core::DataSaver;
namespace fs = std::filesystem;

namespace {

class SaveFaultTest : public Testing::EngineTest {
protected:
    Tests::TempDataFolder folder;
    std::shared_ptr<DataSaveSystem> system;
    std::shared_ptr<DataSaver> saver;

    void TearDown() override {
        FileCalls::SetHook({});
        EngineTest::TearDown();
    }
    // A save system over the folder, loaded, with one value store registered.
    void Start() {
        system = std::make_shared<DataSaveSystem>();
        system->Load();
        saver = system->GetDataSaveContainer<DataSaver>();
        if (saver == nullptr) {
            saver = std::make_shared<DataSaver>();
        }
        system->AddSaveContainer(saver);
    }
    void SaveLevel(int level) {
        saver->PutData("Level", Net::Box(level));
        system->Save();
        engine->worker().WaitIdle();
        Frame();
        Frame();
    }
    // The level a file holds, or -1 when it does not read as a save.
    int LevelIn(const std::string& name) {
        try {
            auto bytes = AtomicFile::ReadAll(folder.File(name));
            if (!bytes) {
                return -1;
            }
            auto storage = BinarySerializer::Deserialize<DataStorage>(*bytes);
            auto stored = std::dynamic_pointer_cast<DataSaver>((*storage->containers)[0]);
            return stored->GetData<int32_t>("Level", -1);
        } catch (const std::exception&) {
            return -1;
        }
    }
    int StartedLevel() { return saver->GetData<int32_t>("Level", -1); }
    size_t Damaged() const {
        size_t count = 0;
        for (const auto& entry : fs::directory_iterator(folder.path())) {
            count += entry.path().filename().string().starts_with("data.damaged-") ? 1 : 0;
        }
        return count;
    }
};

TEST_F(SaveFaultTest, AMissingSaveGoesOnFromItsBackupAndKeepsIt) {
    Start();
    SaveLevel(3);
    SaveLevel(4);
    fs::remove(folder.File("data")); // stopped between setting a damaged save aside and the backup's return
    Start();
    EXPECT_EQ(StartedLevel(), 3);
    EXPECT_EQ(log.Count(LogLevel::Warning, "goes on from the backup"), 1u);
    EXPECT_EQ(LevelIn("data"), 3);
    SaveLevel(5);
    EXPECT_EQ(LevelIn("data"), 5);
    EXPECT_EQ(LevelIn("data.bak"), 3);
}

TEST_F(SaveFaultTest, ABackupThatCannotBeKeptIsAWarningAndTheSaveIsStillWritten) {
    Start();
    SaveLevel(1);
    fs::create_directory(folder.File("data.bak"));
    std::ofstream(folder.File("data.bak") / "in-the-way") << "x";
    SaveLevel(2);
    SaveLevel(3);
    EXPECT_EQ(LevelIn("data"), 3);
    EXPECT_EQ(log.Count(LogLevel::Error, ""), 0u);
    // Said once, not at every write.
    EXPECT_EQ(log.Count(LogLevel::Warning, "could not be kept as data.bak"), 1u);
}

// None of these is a save; each is set aside with one error and the backup takes over, without blocking.
TEST_F(SaveFaultTest, AFolderAFifoOrAHugeFileInPlaceOfTheSaveIsSetAside) {
    const struct {
        const char* name;
        std::function<void(const fs::path&)> make;
    } cases[] = {
        {"folder", [](const fs::path& path) { fs::create_directory(path); }},
        {"fifo", [](const fs::path& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); }},
        {"huge",
         [](const fs::path& path) {
             std::ofstream out(path, std::ios::binary);
             out.seekp(std::streamoff(DataSaveSystem::MaxFileBytes) + 1);
             out.put('x');
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.Clear();
        fs::remove_all(folder.File("data"));
        for (const auto& entry : fs::directory_iterator(folder.path())) {
            fs::remove_all(entry.path());
        }
        Start();
        SaveLevel(7);
        SaveLevel(8); // data 8, data.bak 7
        fs::remove(folder.File("data"));
        c.make(folder.File("data"));
        Start();
        EXPECT_EQ(StartedLevel(), 7);
        EXPECT_EQ(log.Count(LogLevel::Error, "is damaged"), 1u);
        EXPECT_EQ(Damaged(), 1u);
        EXPECT_EQ(LevelIn("data"), 7);
    }
}

TEST_F(SaveFaultTest, AFifoAsTheBackupDoesNotHoldTheStart) {
    ASSERT_EQ(::mkfifo(folder.File("data.bak").c_str(), 0644), 0);
    Start();
    EXPECT_EQ(saver->data().Count(), 0);
    EXPECT_EQ(log.Count(LogLevel::Warning, "cannot be used either"), 1u);
}

TEST_F(SaveFaultTest, TemporaryFilesOfKilledWritersAreRemovedAtStart) {
    // A process id no process has (above the kernel's largest), and this process's own.
    for (const char* name :
         {".data.tmp-999999999-0", "data.bak.tmp-999999999", ".notifications.json.tmp-999999999-3"}) {
        std::ofstream(folder.File(name)) << "left by a kill";
    }
    std::string own = ".data.tmp-" + std::to_string(::getpid()) + "-7";
    std::ofstream(folder.File(own)) << "being written";
    std::ofstream(folder.File("data.tmp-notes.txt")) << "someone else's";
    Start();
    EXPECT_FALSE(fs::exists(folder.File(".data.tmp-999999999-0")));
    EXPECT_FALSE(fs::exists(folder.File("data.bak.tmp-999999999")));
    EXPECT_FALSE(fs::exists(folder.File(".notifications.json.tmp-999999999-3")));
    EXPECT_TRUE(fs::exists(folder.File(own)));
    EXPECT_TRUE(fs::exists(folder.File("data.tmp-notes.txt")));
}

// Every system call of a save, failing in turn with a full disk and an I/O error: the good file stays
// readable (as data, or as data.bak), the game goes on, and the next write succeeds once the fault is gone.
TEST_F(SaveFaultTest, EachSystemCallOfAWriteFailingLeavesAReadableSave) {
    Start();
    SaveLevel(1);
    SaveLevel(2); // data 2, data.bak 1: the next write links a backup too
    std::vector<FileCall> calls;
    FileCalls::SetHook([&](FileCall call) {
        calls.push_back(call);
        return 0;
    });
    SaveLevel(3);
    FileCalls::SetHook({});
    ASSERT_GE(calls.size(), 7u);
    for (FileCall call : {FileCall::CreateTemporary, FileCall::Write, FileCall::Sync, FileCall::Rename,
                          FileCall::Link, FileCall::RenameLink, FileCall::SyncFolder}) {
        EXPECT_NE(std::find(calls.begin(), calls.end(), call), calls.end()) << FileCallName(call);
    }

    int level = 3;
    for (int error : {ENOSPC, EIO}) {
        for (size_t failing = 0; failing < calls.size(); ++failing) {
            SCOPED_TRACE(std::string(FileCallName(calls[failing])) + " failing with " + std::strerror(error));
            log.Clear();
            const int before = LevelIn("data");
            size_t seen = 0;
            FileCalls::SetHook([&](FileCall) { return seen++ == failing ? error : 0; });
            SaveLevel(++level);
            FileCalls::SetHook({});
            // The old save or the new one reads, and so does the backup.
            int now = LevelIn("data");
            EXPECT_TRUE(now == before || now == level) << now;
            EXPECT_GE(LevelIn("data.bak"), 1);
            // A restart now finds a save no older than the last good one.
            {
                DataSaveSystem restarted;
                restarted.Load();
                auto stored = restarted.GetDataSaveContainer<DataSaver>();
                ASSERT_NE(stored, nullptr);
                EXPECT_GE(stored->GetData<int32_t>("Level", -1), before);
            }
            // The fault is gone: the next write is whole.
            SaveLevel(++level);
            EXPECT_EQ(LevelIn("data"), level);
            EXPECT_FALSE(system->isWriting());
        }
    }
    // Nothing was left behind by the failed writes.
    for (const auto& entry : fs::directory_iterator(folder.path())) {
        EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
    }
}

TEST_F(SaveFaultTest, AWriteThatKeepsFailingIsSaidOnceAndItsEndOnce) {
    Start();
    SaveLevel(1);
    FileCalls::SetHook([](FileCall call) { return call == FileCall::CreateTemporary ? EROFS : 0; });
    for (int i = 0; i < 20; ++i) {
        SaveLevel(2 + i);
    }
    FileCalls::SetHook({});
    EXPECT_EQ(log.Count(LogLevel::Error, "Read-only file system"), 1u);
    SaveLevel(30);
    EXPECT_EQ(log.Count(LogLevel::Info, "The save file is written again"), 1u);
    EXPECT_EQ(LevelIn("data"), 30);
}

} // namespace
