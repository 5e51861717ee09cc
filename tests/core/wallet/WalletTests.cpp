/*
 * Exercises a wallet that keeps one BigInteger per currency and announces changes through
 * WalletUpdated. Each case builds its own wallet, so no amounts or listeners carry over. Reads,
 * writes and failures are checked against both the stored amount and the events raised.
 */
#include "core/wallet/PlayerWallet.h"

#include <gtest/gtest.h>
#include <stdexcept>

using Platform::Net::BigInteger;

namespace {

TEST(Wallet, ANewWalletHoldsNothingUntilAskedThenZero) {
    PlayerWallet wallet;
    EXPECT_EQ(wallet.amounts().Count(), 0);
    int events = 0;
    wallet.WalletUpdated.Add([&](CurrencyType) { ++events; });
    EXPECT_EQ(wallet.GetCurrency(CurrencyType::Money), BigInteger(0));
    EXPECT_EQ(wallet.amounts().Count(), 1); // the entry is made, and saved
    // Creating the entry on a first read is not a change, so listeners stay silent.
    EXPECT_EQ(events, 0);
}

TEST(Wallet, EveryChangeRaisesOneEventWithTheCurrency) {
    PlayerWallet wallet;
    std::vector<CurrencyType> events;
    wallet.WalletUpdated.Add([&](CurrencyType type) { events.push_back(type); });
    wallet.SetCurrency(CurrencyType::Money, 50);
    wallet.IncreaseCurrency(CurrencyType::Money, 100);
    EXPECT_EQ(wallet.GetCurrency(CurrencyType::Money), BigInteger(150));
    wallet.DecreaseCurrency(CurrencyType::Money, 200); // no lower bound
    EXPECT_EQ(wallet.GetCurrency(CurrencyType::Money), BigInteger(-50));
    EXPECT_EQ(events.size(), 3u);
}

TEST(Wallet, AmountsBeyondSixtyFourBitsAreExact) {
    PlayerWallet wallet;
    // This is 2^65 + 7. Doubling it gives 2^66 + 14, and taking away 14 leaves exactly 2^66, so
    // one lost low digit would show.
    BigInteger huge = BigInteger::Pow(2, 63) * 4 + 7;
    wallet.SetCurrency(CurrencyType::Money, huge);
    wallet.IncreaseCurrency(CurrencyType::Money, huge);
    wallet.DecreaseCurrency(CurrencyType::Money, 14);
    EXPECT_EQ(wallet.GetCurrency(CurrencyType::Money).ToString(), "73786976294838206464");
    EXPECT_THROW(wallet.GetCurrency(CurrencyType::Money).ToInt32(), Platform::OverflowException);
}

TEST(Wallet, AFailingListenerFailsTheCallAfterTheAmountIsStored) {
    PlayerWallet wallet;
    wallet.WalletUpdated.Add([](CurrencyType) { throw std::runtime_error("listener"); });
    EXPECT_THROW(wallet.IncreaseCurrency(CurrencyType::Money, 5), std::runtime_error);
    // The amount is read from the map directly, which shows that the store comes before the event
    // and is not rolled back when a listener throws.
    EXPECT_EQ(wallet.amounts().At(CurrencyType::Money), BigInteger(5));
}

TEST(Wallet, TheStoredInstanceIsTheWalletItself) {
    auto wallet = std::make_shared<PlayerWallet>();
    EXPECT_EQ(wallet->GetInstance(), wallet);
}

} // namespace
