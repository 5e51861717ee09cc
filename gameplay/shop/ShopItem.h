#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

#include <cstdint>
#include <string>

namespace Gameplay::Shop {

// One skin on sale in a row of the shop: its price (or the word for free), a purchase button that goes
// once the skin is owned, a lock overlay, and a selection toggle with a view for each state. The item
// only shows and reports; the shop window decides what a press means. The kind of skin is given by the
// row the item sits in.
class ShopItem : public Platform::Component {
public:
    // Designer fields.
    int32_t id = 0;
    int32_t price = 0; // coins; 0 is free
    Platform::Ref<Platform::Button> purchaseButton;
    Platform::Ref<Platform::Text> priceLabel;
    std::string freeTextTemplate = "Free";
    Platform::Ref<Platform::GameObject> lockedView;
    Platform::Ref<Platform::GameObject> selectView;   // shown while not selected
    Platform::Ref<Platform::GameObject> selectedView; // shown while selected
    Platform::Ref<Platform::Toggle> selectToggle;

    // (toggle is on, id) on every change of the toggle, the player's or SetSelected's.
    Platform::Event<bool, int32_t> SelectedEvent;
    // The purchase button was pressed.
    Platform::Event<> PurchaseEvent;

    ShopItem() { SetReceivesUpdates(false); }

    int32_t Id() const { return id; }
    int32_t Price() const { return price; }

    void Awake() override;
    void OnDestroy() override;

    void UpdatePrice();
    void OnSelectToggleValueChanged(bool value);
    void OnPurchaseButtonClicked();
    void SetLocked(bool locked);
    void SetPurchased(bool purchased);
    // Sets the toggle (raising SelectedEvent when its state changes) and the views.
    void SetSelected(bool selected);

private:
    void ShowSelected(bool selected);

    Platform::EventToken _toggleToken, _purchaseToken;
};

} // namespace Gameplay::Shop
