#include "core/registry/ManagersHolder.h"
#include "core/storage/BinarySerializer.h"
#include "core/storage/DataSaveSystem.h"
#include "core/storage/DataSaveWatcher.h"
#include "core/storage/DataSaver.h"
#include "core/wallet/PlayerWallet.h"
#include "platform/engine/GameObject.h"
#include "platform/storage/AtomicFile.h"
#include "support/EngineFixture.h"
#include "support/TempDataFolder.h"

using namespace Platform;
using Core::DataStorage::DataSaveSystem;
using Core::DataStorage::DataSaveWatcher;
using Core::ManagersSystem::ManagersHolder;

namespace {

// The registry as the start-up leaves it after the autosave phase.
class DataSaveWatcherTest : public Testing::EngineTest {
protected:
    Tests::TempDataFolder data;
    std::shared_ptr<DataSaveSystem> saveSystem = std::make_shared<DataSaveSystem>(data.File("data"));
    std::shared_ptr<PlayerWallet> wallet = std::make_shared<PlayerWallet>();
    DataSaveWatcher* watcher = nullptr;

    void SetUp() override {
        ManagersHolder::ClearForTests();
        saveSystem->Load();
        saveSystem->AddSaveContainer(std::make_shared<Core::DataSaver>());
        saveSystem->AddSaveContainer(wallet);
        ManagersHolder::AddManager(saveSystem);
        ManagersHolder::AddManager(wallet);
        watcher = GameObject::Create("DataSaveWatcher")->AddComponent<DataSaveWatcher>();
        ManagersHolder::AddManager(*watcher);
    }
    void TearDown() override {
        EngineTest::TearDown();
        ManagersHolder::ClearForTests();
    }
    // Each write rebuilds the storage root: a new root means a new write.
    const void* Root() const { return saveSystem->storage().get(); }
    void FinishWrite() {
        engine->worker().WaitIdle();
        Frame();
    }
    // Closing the window and the end of a headless run both ask the frame loop to stop; the loop then
    // sends the quit to the components and the engine, going, stops its worker.
    Net::BigInteger MoneyInTheFileAfterQuit() {
        engine->RequestQuit();
        engine->Run(-1, true);
        engine.reset();
        auto bytes = AtomicFile::ReadAll(data.File("data"));
        EXPECT_TRUE(bytes.has_value());
        if (!bytes) {
            return Net::BigInteger(-1);
        }
        auto storage =
            Core::DataStorage::BinarySerializer::Deserialize<Core::DataStorage::DataStorage>(*bytes);
        return std::dynamic_pointer_cast<PlayerWallet>((*storage->containers)[1])
            ->GetCurrency(CurrencyType::Money);
    }
};

// The last change came after the frame's write was sent: only the quit-time write has it.
TEST_F(DataSaveWatcherTest, AChangeRightBeforeQuitIsInTheFile) {
    wallet->IncreaseCurrency(CurrencyType::Money, 100);
    Frame(); // writes 100
    wallet->IncreaseCurrency(CurrencyType::Money, 250);
    EXPECT_EQ(MoneyInTheFileAfterQuit(), Net::BigInteger(350));
}

// The last change met a running write: its follow-up would only start after the worker had stopped, so
// the quit-time write goes behind the running one instead.
TEST_F(DataSaveWatcherTest, AChangeDuringARunningWriteAtQuitIsInTheFile) {
    wallet->IncreaseCurrency(CurrencyType::Money, 100);
    Frame(); // writes 100
    wallet->IncreaseCurrency(CurrencyType::Money, 250);
    Frame(); // the write is still running (its end comes back in a frame): remembered as asked
    EXPECT_TRUE(saveSystem->isWriting());
    EXPECT_FALSE(watcher->saveRequired());
    EXPECT_EQ(MoneyInTheFileAfterQuit(), Net::BigInteger(350));
    EXPECT_FALSE(log.Contains("Unhandled exception"));
}

TEST_F(DataSaveWatcherTest, ManyRequestsInOneFrameGiveOneWriteAtItsEnd) {
    const void* before = Root();
    watcher->ForceSave();
    watcher->ForceSave();
    wallet->IncreaseCurrency(CurrencyType::Money, 100); // the wallet asks too
    watcher->ForceSave();
    EXPECT_EQ(Root(), before); // nothing is written inside the calls
    Frame();
    const void* written = Root();
    EXPECT_NE(written, before);
    EXPECT_FALSE(watcher->saveRequired());
    FinishWrite();
    EXPECT_EQ(Root(), written); // no second write for the same frame's requests
    EXPECT_TRUE(std::filesystem::exists(data.File("data")));
}

TEST_F(DataSaveWatcherTest, WithNothingHappeningTheFileIsWrittenEveryFiveSeconds) {
    const void* before = Root();
    engine->RunFor(4.9);
    EXPECT_EQ(Root(), before);
    engine->RunFor(0.2);
    const void* first = Root();
    EXPECT_NE(first, before);
    FinishWrite();
    engine->RunFor(5);
    EXPECT_NE(Root(), first);
}

TEST_F(DataSaveWatcherTest, ADestroyedWatcherNoLongerHearsTheWallet) {
    Object::Destroy(&watcher->gameObject());
    Frame();
    EXPECT_NO_THROW(wallet->IncreaseCurrency(CurrencyType::Money, 5));
    EXPECT_EQ(wallet->WalletUpdated.Count(), 0u);
}

} // namespace
