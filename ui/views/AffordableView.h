#pragma once

#include "core/registry/ManagerReference.h"
#include "core/wallet/CurrencyType.h"
#include "core/wallet/PlayerWallet.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/CanvasGroup.h"

#include <cstdint>

namespace UI {

// Dims a price the player cannot pay yet: while the balance is below `price`, `group` is shown at
// `dimmedAlpha`; it comes back at once when the wallet reaches the price. Only the look changes: the
// button stays pressable, and the shop's own check refuses the purchase.
class AffordableView : public Platform::Component {
public:
    AffordableView() { SetReceivesUpdates(false); }

    CurrencyType currencyType = CurrencyType::Money;
    int32_t price = 0;
    Platform::Ref<Platform::CanvasGroup> group;
    float dimmedAlpha = 0.45f;

    bool affordable() const { return _affordable; }
    void Refresh();
    void Awake() override;
    void OnDestroy() override;
    void OnWalletUpdated(CurrencyType type);

private:
    Core::ManagersSystem::ManagerReference<PlayerWallet> _wallet;
    bool _subscribed = false;
    bool _affordable = true;
};

} // namespace UI
