/*
 * Compares the wallet's balance of one currency with a price and sets a group's opacity from the
 * result, on Awake and on each update of that currency; a price changed later needs its own
 * Refresh call.
 */
#include "ui/views/AffordableView.h"

namespace UI {
using namespace Platform;

void AffordableView::Awake() {
    _wallet->WalletUpdated.Add(this, &AffordableView::OnWalletUpdated);
    _subscribed = true;
    Refresh();
}

void AffordableView::OnDestroy() {
    if (_subscribed) {
        _wallet->WalletUpdated.Remove(this, &AffordableView::OnWalletUpdated);
    }
}

void AffordableView::OnWalletUpdated(CurrencyType type) {
    if (type == currencyType) {
        Refresh();
    }
}

void AffordableView::Refresh() {
    _affordable = _wallet->GetCurrency(currencyType) >= Net::BigInteger(int64_t(price));
    if (CanvasGroup* target = group.Get()) {
        target->SetAlpha(_affordable ? 1.0f : dimmedAlpha);
    }
}

} // namespace UI
