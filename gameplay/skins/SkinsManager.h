#pragma once

#include "core/registry/IManager.h"
#include "core/registry/ManagerReference.h"
#include "core/storage/DataSaveWatcher.h"
#include "core/storage/DataSaver.h"
#include "gameplay/skins/SkinType.h"
#include "gameplay/skins/Skins.h"
#include "platform/engine/Event.h"
#include "platform/net/Dictionary.h"
#include "platform/net/List.h"

#include <cstdint>
#include <memory>

namespace Gameplay::Skins {

// The one authority on plane and bomb skins: the catalogue (the "Skins" config, read once) and the
// player's ownership: which skins of each kind are bought and which one of each kind is selected. Ids
// are per kind: plane 3 and bomb 3 are different skins. A plain manager, created by the start-up after
// the config store and the value store are registered; main thread only.
//
// The purchased and selected maps are the very objects kept in the value store ("PurchasedSkins",
// "SelectedSkins"), so the save file sees their contents at the next write. Apart from IsLocked,
// IsFolding and PlaneId nothing checks an id against the catalogue: Purchase and Select take any id,
// and callers check ownership (or take payment) first.
class SkinsManager : public Core::ManagersSystem::IManager {
public:
    using SkinType = Gameplay::Skins::SkinType;
    using PurchasedSkins = Platform::Net::Dictionary<SkinType, std::shared_ptr<Platform::Net::List<int32_t>>>;
    using SelectedSkins = Platform::Net::Dictionary<SkinType, int32_t>;

    static constexpr const char* PurchasedSkinsKey = "PurchasedSkins";
    static constexpr const char* SelectedSkinsKey = "SelectedSkins";
    static constexpr const char* SkinsConfigName = "Skins";

    // Reads the catalogue and both maps. A map that is missing or stored empty gets skin 1 of each kind
    // in memory; that reaches the store only with the first Purchase or Select. A stored map of another
    // type, null, or with entries the catalogue cannot serve is mended with a warning (StoredSkins). Needs
    // the ConfigManager and the DataSaver registered (a missing "Skins" config is the config store's
    // not-found error); the DataSaveWatcher is looked up on the first change.
    SkinsManager();

    // Whether the shop shows the skin locked. A catalogue skin is unlocked once its parent is bought,
    // and always when its parent names no skin of the list (its own purchase does not count); an id the
    // catalogue lacks is locked unless it was bought.
    bool IsLocked(SkinType skinType, int32_t id) const;
    bool IsPurchased(SkinType skinType, int32_t id) const;
    bool IsSelected(SkinType skinType, int32_t id) const;
    // From the first catalogue entry with the id: false and -1 when there is none.
    bool IsFolding(SkinType skinType, int32_t id) const;
    int32_t PlaneId(SkinType skinType, int32_t id) const;

    // Records a purchase and requests a save; an id already bought changes nothing and saves nothing.
    // Raises no event.
    void Purchase(SkinType skinType, int32_t id);
    // Makes `id` the selected skin (also when it already is, or is not owned), stores the map, requests a
    // save, then raises SelectedSkinUpdatedEvent.
    void Select(SkinType skinType, int32_t id);
    int32_t SelectedSkin(SkinType skinType) const;

    // (skin type, id) after every Select, once the selection is stored.
    Platform::Event<SkinType, int32_t> SelectedSkinUpdatedEvent;
    // For listeners to purchases (the bonus skins). Purchase does not raise it: the bonus-skin flow
    // records a won skin itself, and would otherwise count it twice.
    Platform::Event<SkinType, int32_t> SkinPurchasedEvent;

private:
    const std::vector<Skin>& Catalogue(SkinType skinType) const;
    const Skin* FindSkin(SkinType skinType, int32_t id) const;
    // The kind's list; a stored map that lacks the kind is a not-found error, a null list a null reference.
    Platform::Net::List<int32_t>& PurchasedList(SkinType skinType) const;

    std::shared_ptr<PurchasedSkins> _purchasedSkins;
    std::shared_ptr<SelectedSkins> _selectedSkins;
    Core::ManagersSystem::ManagerReference<Core::DataSaver> _dataSaver;
    Core::ManagersSystem::ManagerReference<Core::DataStorage::DataSaveWatcher> _dataSaveWatcher;
    // Null when the "Skins" text is empty: then no id is in the catalogue.
    std::shared_ptr<const Skins> _skins;
};

} // namespace Gameplay::Skins
