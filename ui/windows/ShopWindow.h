#pragma once

#include "core/registry/ManagerReference.h"
#include "core/ui/windows/Window.h"
#include "core/wallet/PlayerWallet.h"
#include "gameplay/shop/PlanePreview.h"
#include "gameplay/shop/ShopItem.h"
#include "gameplay/shop/ShopSkins.h"
#include "gameplay/skins/SkinsManager.h"
#include "platform/engine/Ref.h"
#include "platform/ui/SpriteAtlas.h"

#include <functional>
#include <memory>
#include <vector>

namespace UI::Windows {

// The shop: a row of plane skins and a row of bomb skins, and a preview of the chosen plane and bomb.
// Every opening reads the skin state afresh. Choosing an owned skin selects it; choosing one that is not
// owned only tries it on in the preview. Buying takes the price from the wallet (nothing happens when
// it holds less), records and selects the skin; a plane that has to be folded first is then offered in
// the unlocked window, whose collection starts folding it and closes the shop. The lock overlay of an
// item is shown here, but whether it stops the purchase is up to the template that places it.
class ShopWindow : public Core::UI::Windows::UIWindow {
public:
    static constexpr const char* Name = "ShopWindow";

    // Designer fields.
    Platform::Ref<Gameplay::Shop::PlanePreview> planePreview;
    std::vector<Platform::Ref<Gameplay::Shop::ShopItem>> planes;
    std::vector<Platform::Ref<Gameplay::Shop::ShopItem>> bombs;
    Platform::SpriteAtlas* skinsSpriteAtlas = nullptr;

    void Open(Core::UI::Windows::IWindowsManager& windowsManager,
              const Core::UI::Windows::WindowArgs& args) override;
    void OnDestroy() override;

private:
    using SkinType = Gameplay::Skins::SkinType;

    void SetUpRow(SkinType skinType, const std::vector<Platform::Ref<Gameplay::Shop::ShopItem>>& items);
    void ShowPreview(SkinType skinType, int id);
    void OnSelected(SkinType skinType, Gameplay::Shop::ShopItem& item, bool isOn, int id);
    void OnPurchase(SkinType skinType, Gameplay::Shop::ShopItem& item);
    // Through the collection: a plane not folded yet is recorded and the folding scene loads.
    static void Fold(int planeId);

    Core::ManagersSystem::ManagerReference<Gameplay::Skins::SkinsManager> _skinsManager;
    Core::ManagersSystem::ManagerReference<PlayerWallet> _wallet;
    std::shared_ptr<Gameplay::Shop::Config::ShopSkins> _shopSkins;
    struct Subscription {
        Platform::Ref<Gameplay::Shop::ShopItem> item;
        Platform::EventToken selected, purchase;
    };
    std::vector<Subscription> _subscriptions;
};

} // namespace UI::Windows
