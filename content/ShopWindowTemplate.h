#pragma once

namespace Content {

// The shop, registered at "Templates/UI/Windows/ShopWindow": a row item for every plane skin and every
// bomb skin of the "Skins" record, priced by the "ShopSkins" record. Scripts reach an item's parts as
// "ShopWindow/planes/plane_2/purchaseButton" and ".../selectToggle", and "ShopWindow/closeButton".
void RegisterShopWindow();

} // namespace Content
