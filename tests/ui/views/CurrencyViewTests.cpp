/*
 * Checks that a currency counter shows the wallet's balance at first and then counts to each new
 * amount. The wallet is registered and given 50 Money before a view is made, and the view is told
 * only its label and currency, so it has to find the wallet through the registry. The tests change
 * the wallet, run simulated time and read the label's text.
 */
#include "core/registry/ManagersHolder.h"
#include "core/wallet/PlayerWallet.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "tests/core/audio/AudioFixture.h"
#include "ui/views/CurrencyView.h"

using namespace Platform;
using Core::ManagersSystem::ManagersHolder;
using UI::CurrencyView;

namespace {

class CurrencyViewTest : public Testing::AudioTest {
protected:
    std::shared_ptr<PlayerWallet> wallet = std::make_shared<PlayerWallet>();
    Text* label = nullptr;

    void SetUp() override {
        AudioTest::SetUp();
        StartManager();
        ManagersHolder::AddManager(wallet);
        wallet->SetCurrency(CurrencyType::Money, 50);
    }
    CurrencyView* MakeView(CurrencyType type = CurrencyType::Money) {
        // The scope stays open until the return, so the view's label and currency are set before
        // the scene build ends.
        Engine::BuildScope scene(*engine);
        auto* object = GameObject::CreateWith(std::make_unique<RectTransform>(), "Coins", nullptr);
        label = object->AddComponent<Text>();
        auto* view = object->AddComponent<CurrencyView>();
        view->label = label;
        view->currencyType = type;
        return view;
    }
};

TEST_F(CurrencyViewTest, ShowsTheBalanceAtOnceThenCountsEachChange) {
    CurrencyView* view = MakeView();
    Frame();
    Frame();
    EXPECT_EQ(label->text(), "50");
    EXPECT_TRUE(vibrator->requests().empty()); // no vibration for the first showing

    wallet->IncreaseCurrency(CurrencyType::Money, 100);
    engine->RunFor(0.2);
    int midway = std::stoi(label->text());
    EXPECT_GT(midway, 50);
    EXPECT_LT(midway, 150);
    EXPECT_GT(view->transform().localScale().x, 1.05f); // pulsing
    engine->RunFor(0.4);
    EXPECT_EQ(label->text(), "150");
    EXPECT_EQ(view->currentValue(), 150);
    EXPECT_NEAR(view->transform().localScale().x, 1, 1e-4f);
    EXPECT_FALSE(vibrator->requests().empty());
}

TEST_F(CurrencyViewTest, QuickChangesStartFromTheLastFinishedCount) {
    CurrencyView* view = MakeView();
    Frame();
    Frame();
    wallet->IncreaseCurrency(CurrencyType::Money, 10); // to 60
    engine->RunFor(0.1);
    wallet->IncreaseCurrency(CurrencyType::Money, 10); // to 70, but counts from 50 again
    Frame();
    Frame();
    // A count begun at 60 could not show less than 60, so this rules out a start from the
    // unfinished target.
    EXPECT_LT(std::stoi(label->text()), 60);
    engine->RunFor(1);
    EXPECT_EQ(label->text(), "70");
    EXPECT_EQ(view->currentValue(), 70);
}

TEST_F(CurrencyViewTest, OtherCurrenciesAndHugeBalances) {
    MakeView(CurrencyType(1));
    Frame();
    Frame();
    std::string shown = label->text();
    wallet->IncreaseCurrency(CurrencyType::Money, 5);
    engine->RunFor(0.5);
    EXPECT_EQ(label->text(), shown); // another currency's counter does not move

    // `label` now belongs to this second view. 2 to the power 40 does not fit in 32 bits, so the
    // text is compared as a whole.
    MakeView();
    wallet->SetCurrency(CurrencyType::Money, Net::BigInteger::Pow(2, 40));
    engine->RunFor(0.5);
    EXPECT_EQ(label->text(), "1099511627776"); // exact, without the failing 32-bit conversion
}

} // namespace
