/*
 * Fills two rows of shop items from the skins manager and turns their events into previews,
 * selections and purchases. Open loads the picture config first, because SetUpRow already previews
 * the selected skin, then records a subscription for each live item. Choosing an item goes through
 * OnSelected; buying goes through OnPurchase, which changes the wallet, the skins manager and the
 * item in turn and may open the unlocked window with a callback that folds the plane. OnDestroy
 * drops the subscriptions, whose handlers capture this.
 */
#include "ui/windows/ShopWindow.h"

#include "core/config/ConfigManager.h"
#include "core/registry/ManagersHolder.h"
#include "gameplay/folding/CollectionManager.h"
#include "platform/engine/Log.h"

namespace UI::Windows {
using namespace Platform;
using Core::ManagersSystem::ManagersHolder;
using Gameplay::Shop::ShopItem;
using Gameplay::Shop::Config::ShopSkins;

void ShopWindow::Open(Core::UI::Windows::IWindowsManager& windowsManager,
                      const Core::UI::Windows::WindowArgs& args) {
    UIWindow::Open(windowsManager, args);
    _shopSkins =
        ManagersHolder::GetManager<Core::Configs::ConfigManager>().TryGetConfig<ShopSkins>("ShopSkins");
    SetUpRow(SkinType::Plane, planes);
    SetUpRow(SkinType::Bomb, bombs);
}

void ShopWindow::SetUpRow(SkinType skinType, const std::vector<Ref<ShopItem>>& items) {
    Gameplay::Skins::SkinsManager& skins = *_skinsManager;
    for (const auto& handle : items) {
        ShopItem* item = handle.Get();
        if (item == nullptr) {
            continue;
        }
        const int id = item->Id();
        item->SetLocked(skins.IsLocked(skinType, id));
        item->SetPurchased(skins.IsPurchased(skinType, id));
        if (skinType == SkinType::Plane) {
            Log::Info("id = {}", id);
        }
        const bool selected = skins.IsSelected(skinType, id);
        if (selected) {
            ShowPreview(skinType, id);
        }
        // Set before the handlers below are attached, so a change raised here does not reach
        // OnSelected through them.
        item->SetSelected(selected);
        // Each opening builds fresh items, so each is subscribed once.
        Subscription subscription{handle, {}, {}};
        subscription.selected = item->SelectedEvent.Add(
            [this, skinType, item](bool isOn, int32_t itemId) { OnSelected(skinType, *item, isOn, itemId); });
        subscription.purchase =
            item->PurchaseEvent.Add([this, skinType, item] { OnPurchase(skinType, *item); });
        _subscriptions.push_back(subscription);
    }
}

void ShopWindow::OnDestroy() {
    for (auto& subscription : _subscriptions) {
        // An item may be gone before the window is; its handle then yields null and there is
        // nothing to detach.
        if (ShopItem* item = subscription.item.Get()) {
            item->SelectedEvent.Remove(subscription.selected);
            item->PurchaseEvent.Remove(subscription.purchase);
        }
    }
    _subscriptions.clear();
}

// A skin without a picture in the "ShopSkins" record clears the preview's image.
void ShopWindow::ShowPreview(SkinType skinType, int id) {
    Gameplay::Shop::PlanePreview* preview = planePreview.Get();
    if (preview == nullptr) {
        return;
    }
    const Gameplay::Shop::Config::PreviewAvatar* avatar = nullptr;
    if (_shopSkins) {
        avatar = ShopSkins::Find(skinType == SkinType::Bomb ? _shopSkins->bombs : _shopSkins->planes, id);
    }
    const std::string sprite = avatar != nullptr ? avatar->sprite : std::string();
    if (skinType == SkinType::Bomb) {
        preview->SetBomb(skinsSpriteAtlas, sprite);
    } else {
        preview->SetPlane(skinsSpriteAtlas, sprite);
    }
}

void ShopWindow::OnSelected(SkinType skinType, ShopItem& item, bool isOn, int id) {
    // An item being switched off changes neither the preview nor the selection; only the one
    // switched on counts.
    if (!isOn) {
        return;
    }
    // The preview shows what the player tries on, owned or not; only an owned skin becomes the selection.
    ShowPreview(skinType, id);
    Gameplay::Skins::SkinsManager& skins = *_skinsManager;
    if (skins.IsPurchased(skinType, id)) {
        skins.Select(skinType, id);
        item.SetSelected(true);
    }
}

void ShopWindow::OnPurchase(SkinType skinType, ShopItem& item) {
    const Net::BigInteger price(item.Price());
    // A balance equal to the price is enough: with 500 held, a price of 500 goes through, while
    // 501 returns here before anything has changed.
    if (_wallet->GetCurrency(CurrencyType::Money) < price) {
        return;
    }
    _wallet->DecreaseCurrency(CurrencyType::Money, price);
    Gameplay::Skins::SkinsManager& skins = *_skinsManager;
    const int id = item.Id();
    skins.Purchase(skinType, id);
    skins.Select(skinType, id);
    item.SetLocked(false);
    item.SetPurchased(true);
    item.SetSelected(true);
    if (skinType == SkinType::Plane && skins.IsFolding(SkinType::Plane, id)) {
        const int planeId = skins.PlaneId(SkinType::Plane, id);
        // This handle, tested before Close, lets the callback outlive the shop; Fold is static and
        // takes only the copied planeId, so it needs no window.
        Ref<ShopWindow> self(this);
        // The plane is paid for: it goes to be folded even if the shop has gone in the meantime.
        std::function<void()> fold = [self, planeId] {
            Fold(planeId);
            if (self) {
                self->Close();
            }
        };
        if (_windowsManager != nullptr) {
            // The order matters: the unlocked window reads these by position, with planeId at 1
            // and the skin id, which finds the picture, at 2.
            _windowsManager->Open("PlaneUnlockedWindow", {SkinType::Plane, planeId, id, fold, true});
        }
    }
}

void ShopWindow::Fold(int planeId) {
    ManagersHolder::GetManager<Gameplay::CollectionManager>().FoldPlane(planeId);
}

} // namespace UI::Windows
