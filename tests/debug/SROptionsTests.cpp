/*
 * Runs the debug cheats against real managers: setting the currency from a formula, changing the
 * move duration, listing the options and resetting the game. The cheats find their managers
 * through ManagersHolder, a static registry that the fixture clears before and after each case.
 * Saves are written by a background worker, so the reset case has to alternate between waiting for
 * it and running frames before it can check the outcome.
 */
#include "core/registry/ManagersHolder.h"
#include "core/storage/DataSaveSystem.h"
#include "core/storage/DataSaver.h"
#include "core/wallet/PlayerWallet.h"
#include "debug/SROptions.h"
#include "gameplay/flight/SpeedController.h"
#include "platform/engine/Exceptions.h"
#include "platform/net/Boxed.h"
#include "platform/sdk/DebugOptions.h"
#include "platform/storage/Preferences.h"
#include "support/EngineFixture.h"
#include "support/TempDataFolder.h"

#include <cmath>
#include <limits>

using namespace Platform;
using Core::DataStorage::DataSaveSystem;
using Core::ManagersSystem::ManagersHolder;
using Platform::Net::BigInteger;
using Platform::Sdk::DebugOptions;

namespace {

// The cheats against registered managers: a wallet holding 50 coins, the speed manager and a save system
// on a fresh data folder.
class SROptionsTest : public Testing::EngineTest {
protected:
    Tests::TempDataFolder data;
    SROptions options;
    std::shared_ptr<PlayerWallet> wallet = std::make_shared<PlayerWallet>();
    std::shared_ptr<Gameplay::Fly::SpeedController> speed =
        std::make_shared<Gameplay::Fly::SpeedController>();
    int walletUpdates = 0;

    void SetUp() override {
        ManagersHolder::ClearForTests();
        wallet->SetCurrency(CurrencyType::Money, 50);
        // Added after the starting 50 coins are set, so walletUpdates counts only what the cheats
        // do.
        wallet->WalletUpdated.Add([this](CurrencyType) { ++walletUpdates; });
        ManagersHolder::AddManager(wallet);
        ManagersHolder::AddManager(speed);
    }
    void TearDown() override {
        EngineTest::TearDown();
        // The registry is static and would otherwise hand this case's managers to the next one.
        ManagersHolder::ClearForTests();
    }
    BigInteger Money() { return wallet->GetCurrency(CurrencyType::Money); }
    // Lets background writes finish and the main loop react to them. One round is not enough when
    // a finished write leads to another, so it goes round five times.
    void FinishWrites() {
        for (int i = 0; i < 5; ++i) {
            engine->worker().WaitIdle();
            Frame();
        }
    }
};

// The amount passes through text formatting before it is evaluated, which is why doubled braces
// matter below. The long result is 3 * 18446744073709551616 + 1, far past 64 bits.
TEST_F(SROptionsTest, SetCurrencySetsTheWalletToTheFormula) {
    options.Amount = "1000";
    options.SetCurrency();
    EXPECT_EQ(Money(), BigInteger(1000));
    EXPECT_EQ(walletUpdates, 1);

    options.Amount = "2^64 * 3 + 1";
    options.SetCurrency();
    EXPECT_EQ(Money().ToString(), "55340232221128654849");
    options.Amount = "{{0}}"; // formatting leaves "{0}", which is no formula
    EXPECT_THROW(options.SetCurrency(), FormatException);
}

TEST_F(SROptionsTest, ABadAmountFailsAndLeavesTheWalletAlone) {
    // The texts fail at different stages and with different exception types, so any exception is
    // accepted. What matters is that the wallet is touched only once the whole amount has been
    // evaluated.
    for (const char* amount : {"", "abc", "{0}", "{", "2^100000000", "5-"}) {
        options.Amount = amount;
        EXPECT_ANY_THROW(options.SetCurrency()) << amount;
        EXPECT_EQ(Money(), BigInteger(50)) << amount;
    }
    EXPECT_EQ(walletUpdates, 0);
}

TEST_F(SROptionsTest, DurationIsTheSpeedManagersMoveDuration) {
    EXPECT_FLOAT_EQ(options.Duration(), 0.75f);
    options.SetDuration(0.3f);
    EXPECT_FLOAT_EQ(speed->MoveDuration, 0.3f);
    // Negative, infinite and NaN durations are refused before the assignment, so the 0.3 set above
    // is still there afterwards.
    for (float bad : {-1.0f, std::numeric_limits<float>::infinity(), std::nanf("")}) {
        EXPECT_THROW(options.SetDuration(bad), ArgumentOutOfRangeException);
    }
    EXPECT_FLOAT_EQ(speed->MoveDuration, 0.3f);
}

TEST_F(SROptionsTest, TheRegistryListsTheCheatsAndEditsGoThrough) {
    auto registry = std::make_shared<DebugOptions>();
    options.AddTo(registry);
    EXPECT_EQ(registry->Categories(), (std::vector<std::string>{"Currency", "Movement", "User Data"}));
    std::vector<std::string> shown;
    // An entry holds an index into either the methods or the properties, and isMethod tells which
    // list to use. Walking the entries gives the mixed display order.
    for (const auto& entry : registry->entries()) {
        shown.emplace_back(entry.isMethod ? DebugOptions::ShownName(registry->methods()[entry.index])
                                          : DebugOptions::ShownName(registry->properties()[entry.index]));
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"WalletCurrencyType", "Value (can be formula)", "Set currency",
                                               "Side Move Duration", "Reset Game"}));

    // Options are addressed by member name here, not by the label shown to the user: "Amount" is
    // the one listed as "Value (can be formula)".
    registry->Set("Amount", std::string("10^3"));
    registry->Invoke("SetCurrency");
    EXPECT_EQ(Money(), BigInteger(1000));
    registry->Set("Duration", 1.5f);
    EXPECT_FLOAT_EQ(speed->MoveDuration, 1.5f);
    EXPECT_EQ(std::get<int>(registry->Get("WalletCurrencyType")), int(CurrencyType::Money));

    std::vector<std::string> changed;
    registry->propertyChangedEvent.Add([&](const std::string& name) { changed.push_back(name); });
    // A change announced on the options object must reach listeners of the registry it was added
    // to, so that a display can refresh.
    options.OnPropertyChanged("Amount");
    EXPECT_EQ(changed, std::vector<std::string>{"Amount"});
}

TEST_F(SROptionsTest, ResetGameClearsPreferencesAndSaveThenQuits) {
    Preferences::SetInt("PrivacyPolicyAccepted", 1);
    Preferences::SetInt("Sound", 1);
    ASSERT_TRUE(Preferences::Save());
    auto system = std::make_shared<DataSaveSystem>();
    system->Load();
    ManagersHolder::AddManager(system);
    auto saver = std::make_shared<Core::DataSaver>();
    saver->PutData("Level", Net::Box(12));
    system->AddSaveContainer(saver);
    system->AddSaveContainer(wallet);
    system->Save();
    // The reset meets that write still running: its own write must not be dropped.
    ASSERT_TRUE(system->isWriting());
    options.ClearAll();
    // Quitting waits for the reset's write; leaving at once could keep the old save on disk.
    EXPECT_FALSE(engine->quitRequested());
    FinishWrites();
    EXPECT_TRUE(engine->quitRequested());
    EXPECT_EQ(system->containerCount(), 0u);

    // Reloading drops the in-memory state, so the missing keys show that the deletion itself was
    // stored.
    Preferences::Reload();
    EXPECT_FALSE(Preferences::HasKey("PrivacyPolicyAccepted"));
    EXPECT_FALSE(Preferences::HasKey("Sound"));
    // A second save system reads the folder as the next start of the game would, and finds no
    // containers.
    DataSaveSystem restarted;
    restarted.Load();
    EXPECT_EQ(restarted.storage()->containers->Count(), 0);
}

// The missing save system must be noticed before anything is deleted, or the player would lose
// preferences while the save stayed. The frame afterwards gives a delayed quit the chance to show
// up.
TEST_F(SROptionsTest, ResetGameWithoutASaveSystemDeletesNothing) {
    Preferences::SetInt("PrivacyPolicyAccepted", 1);
    EXPECT_THROW(options.ClearAll(), NotFoundException);
    EXPECT_EQ(Preferences::GetInt("PrivacyPolicyAccepted"), 1);
    Frame();
    EXPECT_FALSE(engine->quitRequested());
}

} // namespace
