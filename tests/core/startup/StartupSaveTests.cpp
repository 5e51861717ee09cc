// Start-up phases 2 to 4: the save system, the value store and the wallet, restored or new.
#include "core/registry/ManagersHolder.h"
#include "core/startup/GameInitializer.h"
#include "core/storage/BinarySerializer.h"
#include "core/storage/DataSaveSystem.h"
#include "core/storage/DataSaver.h"
#include "core/wallet/PlayerWallet.h"
#include "platform/engine/GameObject.h"
#include "platform/storage/AtomicFile.h"
#include "support/EngineFixture.h"
#include "support/TempDataFolder.h"

#include <fstream>

using namespace Platform;
using Core::GameInitializer;
using Core::ManagersSystem::ManagersHolder;

namespace {

class StartupSaveTest : public Testing::EngineTest {
protected:
    Tests::TempDataFolder data;

    void SetUp() override { ManagersHolder::ClearForTests(); }
    void TearDown() override {
        EngineTest::TearDown();
        ManagersHolder::ClearForTests();
    }
    // Runs the start-up until the wallet phase is done (later phases need managers of other libraries).
    void Boot() {
        GameObject::Create("GameInitializer")->AddComponent<GameInitializer>();
        engine->RunUntil([&] { return log.Contains("Start-up phase 4 "); }, 1);
        ASSERT_TRUE(log.Contains("Start-up phase 4 "));
    }
};

TEST_F(StartupSaveTest, AFirstLaunchMakesAnEmptyStoreAndAWalletWithZeroMoney) {
    Boot();
    auto& system = ManagersHolder::GetManager<Core::DataStorage::DataSaveSystem>();
    auto& saver = ManagersHolder::GetManager<Core::DataSaver>();
    auto& wallet = ManagersHolder::GetManager<PlayerWallet>();
    EXPECT_EQ(saver.data().Count(), 0);
    EXPECT_EQ(wallet.amounts().Count(), 1);
    EXPECT_EQ(wallet.amounts().At(CurrencyType::Money), Net::BigInteger(0));
    ASSERT_EQ(system.containerCount(), 2u);
    system.UpdateStorage();
    EXPECT_EQ((*system.storage()->containers)[0].get(), static_cast<Net::Object*>(&saver));
    EXPECT_EQ((*system.storage()->containers)[1].get(), static_cast<Net::Object*>(&wallet));
}

TEST_F(StartupSaveTest, StoredContainersAreTheOnesRegistered) {
    auto storage = std::make_shared<Core::DataStorage::DataStorage>();
    auto saver = std::make_shared<Core::DataSaver>();
    saver->PutData("Level", Net::Box(31));
    auto wallet = std::make_shared<PlayerWallet>();
    wallet->SetCurrency(CurrencyType::Money, Net::BigInteger::Pow(2, 70));
    storage->containers->Add(saver);
    storage->containers->Add(wallet);
    AtomicFile::Write(data.File("data"), Core::DataStorage::BinarySerializer::Serialize(*storage));

    Boot();
    EXPECT_EQ(ManagersHolder::GetManager<Core::DataSaver>().GetData<int32_t>("Level", 0), 31);
    EXPECT_EQ(ManagersHolder::GetManager<PlayerWallet>().GetCurrency(CurrencyType::Money),
              Net::BigInteger::Pow(2, 70));
}

TEST_F(StartupSaveTest, ADamagedSaveDoesNotStopTheStartUp) {
    std::ofstream(data.File("data"), std::ios::binary) << "not a save";
    Boot();
    EXPECT_EQ(log.Count(LogLevel::Error, "is damaged"), 1u);
    EXPECT_EQ(ManagersHolder::GetManager<Core::DataSaver>().data().Count(), 0);
    EXPECT_EQ(ManagersHolder::GetManager<PlayerWallet>().GetCurrency(CurrencyType::Money),
              Net::BigInteger(0));
}

// A phase that fails ends the start with one line and quits the game (exit code 1) rather than leave it
// in the boot scene. Here the notifications phase has no factory, as no boot scene set one.
TEST_F(StartupSaveTest, AFailingPhaseQuitsTheGameWithOneLine) {
    Boot();
    engine->RunFor(0.5);
    EXPECT_EQ(log.Count(LogLevel::Error, "The game cannot start: start-up phase 6 (notifications) failed"),
              1u);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(engine->quitRequested());
    EXPECT_TRUE(GameInitializer::StartFailed());
}

} // namespace
