/*
 * Checks the shop by pressing its items and then comparing three things: the wallet, the skins
 * manager's record of what is owned and selected, and what the items and the preview show. A
 * fixture over the booted game opens the shop and records each selection event as text such as
 * "plane 5". The tests cover the first-run state, plain and folding planes, a free item, too few
 * coins, and trying on a skin without buying it.
 */
#include "gameplay/folding/FoldManager.h"
#include "gameplay/shop/ShopItem.h"
#include "gameplay/skins/SkinsManager.h"
#include "tests/content/BootedGame.h"
#include "ui/windows/PlaneUnlockedWindow.h"
#include "ui/windows/ShopWindow.h"

#include <gtest/gtest.h>

using namespace Platform;
using Core::ManagersSystem::ManagersHolder;
using Gameplay::Shop::ShopItem;
using Gameplay::Skins::SkinsManager;
using SkinType = SkinsManager::SkinType;
using UI::Windows::ShopWindow;

namespace {

// The shipped shop over the shipped skin records ("Skins", "ShopSkins"), pressed through the pointer.
// Plane 2 is a folding plane for 300 coins, plane 3 needs plane 2, plane 5 is a plain plane for 400.
class ShopWindowTest : public Testing::BootedGame {
protected:
    std::vector<std::string> selections;

    void SetUp() override {
        BootedGame::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so without this
        // check the shop would be opened on a half-booted game.
        if (HasFatalFailure()) {
            return;
        }
        // Added before the shop opens, so an event raised by the opening itself would be recorded
        // too. The tests that expect an empty list therefore also show that opening selects
        // nothing.
        Skins().SelectedSkinUpdatedEvent.Add([this](SkinType type, int32_t id) {
            selections.push_back((type == SkinType::Plane ? "plane " : "bomb ") + std::to_string(id));
        });
        windows->Open(ShopWindow::Name, {});
        Run(0.3);
        ASSERT_NE(Shop(), nullptr);
    }

    static SkinsManager& Skins() { return ManagersHolder::GetManager<SkinsManager>(); }
    ShopWindow* Shop() const { return Find<ShopWindow>(ShopWindow::Name); }
    // Gives null for an id that is not in the row. The tests use the result without a check, so
    // they must ask for ids that the shipped shop has.
    ShopItem* Item(const std::vector<Ref<ShopItem>>& row, int id) const {
        for (const auto& item : row) {
            if (item->Id() == id) {
                return item.Get();
            }
        }
        return nullptr;
    }
    ShopItem* Plane(int id) const { return Item(Shop()->planes, id); }
    ShopItem* Bomb(int id) const { return Item(Shop()->bombs, id); }
    // Reads ownership off the view, where an owned item hides its purchase button; the record
    // itself is checked through IsPurchased.
    static bool Owned(ShopItem* item) { return !item->purchaseButton->gameObject().activeSelf(); }
    // All three parts must agree: the toggle is on, the selected view is shown and the select view
    // is hidden. A half-updated item therefore counts as not selected.
    static bool ShownSelected(ShopItem* item) {
        return item->selectToggle->isOn() && item->selectedView->activeSelf() &&
               !item->selectView->activeSelf();
    }
    std::string PreviewedPlane() const { return Shop()->planePreview->plane->spriteName(); }
    // Takes the row and the object's name, so "planes/plane_5" taps
    // "ShopWindow/planes/plane_5/purchaseButton".
    void Buy(const std::string& item) { Tap("ShopWindow/" + item + "/purchaseButton"); }
    static FoldManager& Folds() { return ManagersHolder::GetManager<FoldManager>(); }

    // Buys plane 2, checks the unlocked window that it opens, collects there and lets the windows go.
    void BuyAndCollectPlaneTwo() {
        Buy("planes/plane_2");
        auto* unlocked = Find<UI::Windows::PlaneUnlockedWindow>("PlaneUnlockedWindow");
        // On failure this leaves only the helper; the test that called it carries on with its own
        // checks.
        ASSERT_NE(unlocked, nullptr);
        EXPECT_TRUE(unlocked->freeCollection());
        EXPECT_EQ(unlocked->preview->spriteName(), "plane_2"); // found by the item's id among the planes
        EXPECT_TRUE(windows->IsWindowOpened(ShopWindow::Name));
        Tap("PlaneUnlockedWindow/freeView/collectButton");
        Run(0.5);
        EXPECT_FALSE(windows->IsWindowOpened("PlaneUnlockedWindow"));
    }
};

TEST_F(ShopWindowTest, FirstRunOwnsAndShowsSkinOneOfEachKindAndLocksWhatNeedsAParent) {
    ASSERT_EQ(Shop()->planes.size(), 8u);
    ASSERT_EQ(Shop()->bombs.size(), 6u);
    for (ShopItem* first : {Plane(1), Bomb(1)}) {
        EXPECT_TRUE(Owned(first));
        EXPECT_TRUE(ShownSelected(first));
        EXPECT_EQ(first->priceLabel->text(), "Free");
    }
    EXPECT_FALSE(ShownSelected(Plane(2)));
    EXPECT_EQ(PreviewedPlane(), "plane_1");
    EXPECT_EQ(Shop()->planePreview->bomb->spriteName(), "bomb_1");
    EXPECT_NE(Shop()->planePreview->plane->sprite(), nullptr); // the atlas holds the picture
    EXPECT_EQ(Plane(5)->priceLabel->text(), "400");
    EXPECT_TRUE(log.Contains("id = 1"));

    // Plane 3 waits for plane 2: its lock covers the purchase button, so even a rich player cannot buy.
    EXPECT_FALSE(Plane(2)->lockedView->activeSelf());
    EXPECT_TRUE(Plane(3)->lockedView->activeSelf());
    // Far more than any price used here, so an unchanged balance can only come from the lock and
    // not from a lack of coins.
    Wallet().SetCurrency(CurrencyType::Money, 5000);
    Buy("planes/plane_3");
    EXPECT_EQ(Coins(), 5000);
    EXPECT_FALSE(Skins().IsPurchased(SkinType::Plane, 3));
}

TEST_F(ShopWindowTest, BuyingAPlainPlaneTakesThePriceOwnsAndSelectsItAlone) {
    Wallet().SetCurrency(CurrencyType::Money, 1000);
    Buy("planes/plane_5");
    // 1000 coins less the price of 400.
    EXPECT_EQ(Coins(), 600);
    EXPECT_TRUE(Skins().IsPurchased(SkinType::Plane, 5));
    EXPECT_EQ(Skins().SelectedSkin(SkinType::Plane), 5);
    ASSERT_FALSE(selections.empty()); // the plane group hears of it
    // Only the last event is compared, so the purchase may announce the selection more than once.
    EXPECT_EQ(selections.back(), "plane 5");
    EXPECT_TRUE(Owned(Plane(5)));
    EXPECT_TRUE(ShownSelected(Plane(5)));
    EXPECT_FALSE(ShownSelected(Plane(1))); // one selected per row
    EXPECT_TRUE(ShownSelected(Bomb(1)));   // the other row keeps its own
    EXPECT_FALSE(windows->IsWindowOpened("PlaneUnlockedWindow"));
}

TEST_F(ShopWindowTest, BuyingAFoldingPlaneOffersItForFreeAndCollectingSendsItToBeFolded) {
    Wallet().SetCurrency(CurrencyType::Money, 300);
    BuyAndCollectPlaneTwo();
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(Skins().SelectedSkin(SkinType::Plane), 2);
    EXPECT_TRUE(Folds().IsPlaneCompleted(2));
    EXPECT_EQ(Folds().PlaneId(), 2);
    // One load more than in the next test, where the plane was folded beforehand and the count
    // stays at 1.
    EXPECT_EQ(foldingLoads, 2);
    EXPECT_FALSE(windows->IsWindowOpened(ShopWindow::Name));
}

TEST_F(ShopWindowTest, CollectingAPlaneFoldedBeforeOnlyClosesTheShop) {
    // Marked as folded before the purchase, so that collecting has nothing left to send to the
    // folding scene.
    Folds().CompleteFoldPlane(2);
    Wallet().SetCurrency(CurrencyType::Money, 300);
    BuyAndCollectPlaneTwo();
    EXPECT_EQ(foldingLoads, 1);
    EXPECT_FALSE(windows->IsWindowOpened(ShopWindow::Name));
}

TEST_F(ShopWindowTest, TooFewCoinsChangeNothing) {
    // One coin short of the price of 400, the nearest balance that must still be refused.
    Wallet().SetCurrency(CurrencyType::Money, 399);
    Buy("planes/plane_5");
    EXPECT_EQ(Coins(), 399);
    EXPECT_FALSE(Skins().IsPurchased(SkinType::Plane, 5));
    EXPECT_FALSE(Owned(Plane(5)));
    EXPECT_TRUE(ShownSelected(Plane(1)));
    EXPECT_TRUE(selections.empty());
}

TEST_F(ShopWindowTest, AFreeItemSaysFreeAndIsBoughtWithoutCoins) {
    ShopItem* bomb = Bomb(2);
    bomb->price = 0; // as a designer would price it
    bomb->UpdatePrice();
    EXPECT_EQ(bomb->priceLabel->text(), "Free");
    // With an empty wallet the purchase can only pass if a price of 0 counts as affordable.
    Wallet().SetCurrency(CurrencyType::Money, 0);
    Buy("bombs/bomb_2");
    EXPECT_EQ(Coins(), 0);
    EXPECT_TRUE(Skins().IsPurchased(SkinType::Bomb, 2));
    EXPECT_EQ(Skins().SelectedSkin(SkinType::Bomb), 2);
}

TEST_F(ShopWindowTest, TryingOnASkinNotOwnedOnlyChangesThePreview) {
    Tap("ShopWindow/planes/plane_5/selectToggle");
    EXPECT_EQ(PreviewedPlane(), "plane_5");
    EXPECT_EQ(Skins().SelectedSkin(SkinType::Plane), 1);
    EXPECT_TRUE(selections.empty());

    Tap("ShopWindow/planes/plane_1/selectToggle"); // back to an owned skin: selected and stored again
    EXPECT_EQ(PreviewedPlane(), "plane_1");
    // Exactly one entry: trying on plane 5 raised no event, while going back to plane 1 raised one
    // although it was still the stored selection.
    EXPECT_EQ(selections, std::vector<std::string>{"plane 1"});
    EXPECT_TRUE(ShownSelected(Plane(1)));
    EXPECT_FALSE(ShownSelected(Plane(5)));
}

} // namespace
