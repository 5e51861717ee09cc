/*
 * Exercises loading, saving and recovery of the save file against a temporary folder. Containers
 * are added to a DataSaveSystem, Save hands a snapshot to the engine's worker, and the result is
 * checked by reading the file directly or by loading a second system as a restart would. A write
 * counts as finished only after a frame has delivered its continuation, so tests call FinishWrites
 * before they look at the file or at isWriting. The later tests damage files or block the write to
 * check the fallback to the backup, to empty storage and to a new attempt.
 */
#include "core/storage/BinarySerializer.h"
#include "core/storage/DataSaveSystem.h"
#include "core/storage/DataSaver.h"
#include "core/wallet/PlayerWallet.h"
#include "platform/storage/AtomicFile.h"
#include "support/EngineFixture.h"
#include "support/TempDataFolder.h"

#include <fstream>

using namespace Platform;
using namespace Core::DataStorage;
using Core::DataSaver;

namespace {

class DataSaveSystemTest : public Testing::EngineTest {
protected:
    Tests::TempDataFolder folder;

    std::shared_ptr<DataSaveSystem> NewSystem() {
        auto system = std::make_shared<DataSaveSystem>();
        system->Load();
        return system;
    }
    // The write runs on the worker; its continuation comes back in the next frame.
    void FinishWrites() {
        // The wait must come before the frames: a continuation can only be delivered once the
        // worker is done.
        engine->worker().WaitIdle();
        Frame();
        Frame();
    }
    std::shared_ptr<DataStorage> ReadFile(const std::string& name) {
        auto bytes = AtomicFile::ReadAll(folder.File(name));
        // A file that cannot be read gives null, while a damaged one makes Deserialize throw.
        return bytes ? BinarySerializer::Deserialize<DataStorage>(*bytes) : nullptr;
    }
    static int32_t Level(const std::shared_ptr<DataStorage>& storage) {
        // Relies on the saver being container 0, so the storage must not be empty. A missing level
        // shows as -1, which no test stores.
        auto saver = std::dynamic_pointer_cast<DataSaver>((*storage->containers)[0]);
        return saver->GetData<int32_t>("Level", -1);
    }
    void WriteRaw(const std::string& name, std::string_view text) {
        // The temporary stream is destroyed at the end of the statement, so the file is flushed
        // and closed before the test goes on.
        std::ofstream(folder.File(name), std::ios::binary) << text;
    }
};

TEST_F(DataSaveSystemTest, WithoutAFileTheStorageIsEmptyAndNoContainerIsFound) {
    auto system = NewSystem();
    ASSERT_NE(system->storage(), nullptr);
    EXPECT_EQ(system->storage()->containers->Count(), 0);
    EXPECT_EQ(system->GetDataSaveContainer<DataSaver>(), nullptr);
    EXPECT_EQ(system->GetDataSaveContainer<PlayerWallet>(), nullptr);
    EXPECT_EQ(system->path(), folder.File("data"));
}

TEST_F(DataSaveSystemTest, ARestartFindsTheSavedContainersAsTheSameClassesInOrder) {
    auto system = NewSystem();
    auto saver = std::make_shared<DataSaver>();
    saver->PutData("Level", Net::Box(8));
    auto wallet = std::make_shared<PlayerWallet>();
    wallet->SetCurrency(CurrencyType::Money, Net::BigInteger::Pow(10, 30));
    system->AddSaveContainer(saver);
    system->AddSaveContainer(wallet);
    system->Save();
    // Stays true until a frame has run, even if the worker has already finished, because the end
    // of a write is handled in the frame.
    EXPECT_TRUE(system->isWriting());
    FinishWrites();
    EXPECT_FALSE(system->isWriting());

    auto restarted = NewSystem();
    auto storedSaver = restarted->GetDataSaveContainer<DataSaver>();
    auto storedWallet = restarted->GetDataSaveContainer<PlayerWallet>();
    ASSERT_NE(storedSaver, nullptr);
    ASSERT_NE(storedWallet, nullptr);
    EXPECT_EQ(storedSaver->GetData<int32_t>("Level", 0), 8);
    EXPECT_EQ(storedWallet->GetCurrency(CurrencyType::Money), Net::BigInteger::Pow(10, 30));
    // The lookup returns the very object held in the list, not a copy, and the saver is still
    // first.
    EXPECT_EQ((*restarted->storage()->containers)[0], storedSaver);
    // Only the exact class matches: the wallet's base class finds nothing.
    EXPECT_EQ(restarted->GetDataSaveContainer<Core::Wallet::Wallet<CurrencyType>>(), nullptr);
}

// The snapshot is taken when the write starts; requests that meet a running write are folded into one
// more write, of the state when that write ends, so the last change is never left unsaved.
TEST_F(DataSaveSystemTest, OneWriteAtATimeAndRequestsDuringItWriteTheLatestStateOnceMore) {
    auto system = NewSystem();
    auto saver = std::make_shared<DataSaver>();
    system->AddSaveContainer(saver);
    saver->PutData("Level", Net::Box(1));
    system->Save();
    saver->PutData("Level", Net::Box(2));
    // Keeping the shared pointer also keeps the old root alive, so a new root cannot get the same
    // address and defeat the comparison below.
    auto firstRoot = system->storage();
    system->Save();
    saver->PutData("Level", Net::Box(3));
    // No frame has run since the first Save, so both later requests meet a running write. The file
    // therefore goes from level 1 straight to 3, and level 2 is never written.
    system->Save();
    EXPECT_NE(system->storage(), firstRoot);
    engine->worker().WaitIdle();
    EXPECT_EQ(Level(ReadFile("data")), 1); // the first write held its own snapshot
    Frame();                               // its end starts the follow-up
    EXPECT_TRUE(system->isWriting());
    FinishWrites();
    EXPECT_FALSE(system->isWriting());
    EXPECT_EQ(Level(ReadFile("data")), 3);
    // The file it replaced is kept.
    EXPECT_EQ(Level(ReadFile("data.bak")), 1);
    // Nothing asked meanwhile: no further write.
    FinishWrites();
    EXPECT_FALSE(system->isWriting());
}

TEST_F(DataSaveSystemTest, RemoveAllThenSaveLeavesARootWithoutContainers) {
    auto system = NewSystem();
    auto saver = std::make_shared<DataSaver>();
    system->AddSaveContainer(saver);
    // Duplicates are kept, so the count is 2, and the removal below takes away just one of them.
    system->AddSaveContainer(saver); // appended again, as asked
    EXPECT_EQ(system->containerCount(), 2u);
    system->RemoveDataSaveContainer(*saver);
    EXPECT_EQ(system->containerCount(), 1u);
    system->RemoveAll();
    system->Save();
    FinishWrites();
    auto stored = ReadFile("data");
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->containers->Count(), 0);
    EXPECT_EQ(NewSystem()->GetDataSaveContainer<DataSaver>(), nullptr);
}

TEST_F(DataSaveSystemTest, AShorterImageOverALongerFileReadsBack) {
    auto system = NewSystem();
    auto saver = std::make_shared<DataSaver>();
    system->AddSaveContainer(saver);
    // The first image holds 5000 characters and the second only a number. Writing over the old
    // file without shortening it would leave the old tail behind the new data.
    saver->PutData("Long", std::make_shared<Net::String>(std::string(5000, 'x')));
    system->Save();
    FinishWrites();
    saver->RemoveData("Long");
    saver->PutData("Level", Net::Box(3));
    system->Save();
    FinishWrites();
    EXPECT_EQ(Level(ReadFile("data")), 3);
}

// A damaged file never locks the player out: it is set aside with an error line and the game goes on
// from the backup, which becomes the save again.
TEST_F(DataSaveSystemTest, ADamagedFileIsSetAsideAndTheBackupTakesOver) {
    {
        // Two saves are needed to get a backup: the first writes level 4, the second writes 5 and
        // keeps the file with 4 as data.bak. The loaded level is therefore 4 afterwards.
        auto system = NewSystem();
        auto saver = std::make_shared<DataSaver>();
        system->AddSaveContainer(saver);
        saver->PutData("Level", Net::Box(4));
        system->Save();
        FinishWrites();
        saver->PutData("Level", Net::Box(5));
        system->Save();
        FinishWrites();
    }
    // Read before the restart so that the recovered save can be compared with it byte for byte.
    auto backup = AtomicFile::ReadAll(folder.File("data.bak"));
    WriteRaw("data", "garbage that is no save");

    auto system = NewSystem();
    EXPECT_EQ(log.Count(LogLevel::Error, "is damaged"), 1u);
    EXPECT_TRUE(log.Contains("moved aside as data.damaged-"));
    EXPECT_EQ(Level(system->storage()), 4);
    EXPECT_EQ(AtomicFile::ReadAll(folder.File("data")), backup);
    size_t damaged = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        // Counts by prefix because the part after the dash is not fixed; exactly one file may have
        // been set aside.
        damaged += entry.path().filename().string().rfind("data.damaged-", 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(damaged, 1u);
}

TEST_F(DataSaveSystemTest, ADamagedFileWithoutBackupStartsFromEmptyStorage) {
    // The length is given explicitly because the text starts with a zero byte, at which a plain
    // literal would end.
    WriteRaw("data", std::string("\0\1\0\0\0", 5));
    WriteRaw("data.bak", "also broken");
    auto system = NewSystem();
    EXPECT_EQ(system->storage()->containers->Count(), 0);
    EXPECT_EQ(log.Count(LogLevel::Error, "is damaged"), 1u);
    EXPECT_TRUE(log.Contains("starts from empty storage"));
    EXPECT_FALSE(std::filesystem::exists(folder.File("data")));
    // The next save writes a good file and does not keep anything broken as its backup.
    auto saver = std::make_shared<DataSaver>();
    system->AddSaveContainer(saver);
    system->Save();
    FinishWrites();
    EXPECT_NE(ReadFile("data"), nullptr);
    // The 11 bytes are the text "also broken", untouched: the damaged save had been moved away, so
    // this write had no earlier file to keep as a backup.
    EXPECT_EQ(AtomicFile::ReadAll(folder.File("data.bak")).value().size(), 11u);
}

TEST_F(DataSaveSystemTest, AFailedWriteIsLoggedAndTheNextRequestWritesAgain) {
    // The parent folder does not exist yet, which makes the first write fail.
    auto system = std::make_shared<DataSaveSystem>(folder.File("missing") / "data");
    system->Load();
    system->AddSaveContainer(std::make_shared<DataSaver>());
    system->Save();
    FinishWrites();
    EXPECT_FALSE(system->isWriting());
    EXPECT_EQ(log.Count(LogLevel::Error, "Unhandled exception in the save file write"), 1u);
    std::filesystem::create_directory(folder.File("missing"));
    // The same system is used again: the failure must have cleared its writing state, or this
    // request would wait for a write that never ends.
    system->Save();
    FinishWrites();
    EXPECT_TRUE(std::filesystem::exists(folder.File("missing") / "data"));
}

} // namespace
