/*
 * Shows one shop entry and passes its toggle and button input on as events. Awake subscribes to
 * both controls, and OnDestroy unsubscribes with the kept tokens. Each control and view is
 * optional and checked before use.
 */
#include "gameplay/shop/ShopItem.h"

namespace Gameplay::Shop {
using namespace Platform;

void ShopItem::Awake() {
    UpdatePrice();
    if (selectToggle) {
        _toggleToken =
            selectToggle->onValueChanged.Add([this](bool value) { OnSelectToggleValueChanged(value); });
    }
    if (purchaseButton) {
        _purchaseToken = purchaseButton->onClick.Add([this] { OnPurchaseButtonClicked(); });
    }
}

void ShopItem::OnDestroy() {
    // The handlers capture this, so they must go before the item does.
    if (selectToggle && _toggleToken) {
        selectToggle->onValueChanged.Remove(_toggleToken);
    }
    if (purchaseButton && _purchaseToken) {
        purchaseButton->onClick.Remove(_purchaseToken);
    }
}

void ShopItem::UpdatePrice() {
    if (priceLabel) {
        // A price of 250 reads "250"; a price of 0 shows the free text.
        priceLabel->SetText(price != 0 ? std::to_string(price) : freeTextTemplate);
    }
}

void ShopItem::OnSelectToggleValueChanged(bool value) {
    SelectedEvent.Invoke(value, id);
    ShowSelected(value);
}

void ShopItem::OnPurchaseButtonClicked() {
    PurchaseEvent.Invoke();
}

void ShopItem::SetLocked(bool locked) {
    if (lockedView) {
        lockedView->SetActive(locked);
    }
}

void ShopItem::SetPurchased(bool purchased) {
    if (purchaseButton) {
        purchaseButton->gameObject().SetActive(!purchased);
    }
}

void ShopItem::SetSelected(bool selected) {
    if (selectToggle) {
        selectToggle->SetIsOn(selected);
    }
    // The toggle's handler updates the views only when its state changes, so this call covers an
    // unchanged or absent toggle.
    ShowSelected(selected);
}

void ShopItem::ShowSelected(bool selected) {
    if (selectView) {
        selectView->SetActive(!selected);
    }
    if (selectedView) {
        selectedView->SetActive(selected);
    }
}

} // namespace Gameplay::Shop
