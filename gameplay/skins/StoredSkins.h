#pragma once

#include "core/storage/StoredValues.h"
#include "gameplay/skins/SkinsManager.h"

#include <memory>

namespace Gameplay::Skins {

// The skins' own checks of their value-store keys (see Core::StoredValues), shared by the skins manager
// and `tolvane save check`. `catalogue` is the "Skins" config (null or an empty list: skin 1 is the only
// one of that kind). A map of another type, or null, gives a new empty map (the manager then fills skin
// 1 of each kind); a stored map that has entries is mended entry by entry, in place, so that the mend
// reaches the file with the next save: a kind it lacks gets its default, a selected id the catalogue
// lacks falls back to the kind's default, an owned list keeps the ids the catalogue has.
class StoredSkins {
public:
    using PurchasedSkins = SkinsManager::PurchasedSkins;
    using SelectedSkins = SkinsManager::SelectedSkins;

    static std::shared_ptr<PurchasedSkins> Purchased(const Core::DataSaver& store, const Skins* catalogue,
                                                     Core::StoredValueRepairs& repairs);
    static std::shared_ptr<SelectedSkins> Selected(const Core::DataSaver& store, const Skins* catalogue,
                                                   Core::StoredValueRepairs& repairs);

    // Skin 1 when the catalogue has it (or is empty), else its first entry.
    static int32_t DefaultSkin(const Skins* catalogue, SkinType skinType);
    static bool Known(const Skins* catalogue, SkinType skinType, int32_t id);
};

} // namespace Gameplay::Skins
