// A process killed at any moment of its saving never leaves "data" (or its backup) unreadable.
#include "core/storage/BinarySerializer.h"
#include "core/storage/DataSaveSystem.h"
#include "core/storage/DataSaver.h"
#include "core/wallet/PlayerWallet.h"
#include "platform/engine/Engine.h"
#include "platform/storage/AtomicFile.h"
#include "support/TempDataFolder.h"

#include <csignal>
#include <gtest/gtest.h>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

using namespace Platform;
using namespace Core::DataStorage;

namespace {

// The child: saves as fast as it can, each image a different size, until it is killed.
[[noreturn]] void SaveForever(const std::filesystem::path& path) {
    Engine engine;
    DataSaveSystem system(path);
    system.Load();
    auto saver = std::make_shared<Core::DataSaver>();
    auto wallet = std::make_shared<PlayerWallet>();
    system.AddSaveContainer(saver);
    system.AddSaveContainer(wallet);
    auto progression = Net::List<int32_t>::Make();
    saver->PutData("BonusSkinProgression", progression);
    for (int32_t i = 0;; ++i) {
        saver->PutData("Level", Net::Box(i));
        progression->Add(i);
        // The clear comes after the Add, so i itself goes too: the list saved at i = 7 is empty,
        // the one at i = 13 holds 8 to 13.
        if (i % 7 == 0) {
            progression->Clear();
        }
        // The length runs from 0 to 3600 and falls back to 0 at i = 13, so images shrink as well
        // as grow.
        saver->PutData("Text",
                       std::make_shared<Net::String>(std::string(static_cast<size_t>(i % 13) * 300, 'q')));
        wallet->IncreaseCurrency(CurrencyType::Money, Net::BigInteger::Pow(3, static_cast<uint32_t>(i % 90)));
        system.Save();
        // Save is not called again until the write before it has ended; each turn lets the worker
        // finish and then gives the engine a frame.
        while (system.isWriting()) {
            engine.worker().WaitIdle();
            engine.Step(1.0 / 60);
        }
    }
}

// A missing file passes, since the kill may come before the first write is done; a file that
// exists must deserialize.
void ExpectReadable(const std::filesystem::path& path, int round) {
    auto bytes = AtomicFile::ReadAll(path);
    if (!bytes) {
        return;
    }
    EXPECT_NO_THROW(BinarySerializer::Deserialize<DataStorage>(*bytes)) << path << " after kill " << round;
}

TEST(SaveCrash, KillingTheWriterNeverLeavesAnUnreadableSave) {
    Tests::TempDataFolder folder;
    std::filesystem::path path = folder.File("data");
    std::mt19937 random(1234);
    int written = 0;
    for (int round = 0; round < 16; ++round) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // SaveForever does not return, so the child cannot reach the checks below or fork children
        // of its own.
        if (child == 0) {
            SaveForever(path);
        }
        ::usleep(std::uniform_int_distribution<useconds_t>(3000, 60000)(random));
        ::kill(child, SIGKILL);
        // Waiting for the child's end means that nothing is still writing when the files are read.
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child ended by itself";
        ExpectReadable(path, round);
        ExpectReadable(folder.File("data.bak"), round);
        written += std::filesystem::exists(path) ? 1 : 0;
    }
    // Guards against an empty success: if no round had left a file, ExpectReadable would have
    // returned early each time.
    EXPECT_GT(written, 0);
}

} // namespace
