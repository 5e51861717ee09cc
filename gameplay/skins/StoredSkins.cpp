/*
 * Reads the two stored skin maps, mends what the catalogue does not support and adds a description
 * of each mended key to the caller's repairs. Purchased and Selected take the same path: fetch by
 * key, cast to the expected map type, let an empty map through, then check both kinds in turn.
 * Known decides whether an id may stay and DefaultSkin supplies the replacement. Mends change the
 * stored object itself, but nothing here requests a save.
 */
#include "gameplay/skins/StoredSkins.h"

#include <string>

namespace Gameplay::Skins {

using Core::StoredValueRepair;
using Core::StoredValues;
using Platform::Net::List;

namespace {

// Both mending loops run over this array, so a kind missing from it would go unchecked.
constexpr SkinType Kinds[] = {SkinType::Plane, SkinType::Bomb};

// Null means there is no catalogue at all; Known and DefaultSkin treat that like an empty list.
const std::vector<Skin>* CatalogueOf(const Skins* catalogue, SkinType skinType) {
    if (catalogue == nullptr) {
        return nullptr;
    }
    return skinType == SkinType::Plane ? &catalogue->planes : &catalogue->bombs;
}

std::string KindName(SkinType skinType, bool capital = false) {
    if (skinType == SkinType::Plane) {
        return capital ? "Plane" : "plane";
    }
    return capital ? "Bomb" : "bomb";
}

// "a; b; c" of the parts of one key's mend.
void Join(std::string& text, const std::string& part) {
    text += text.empty() ? part : "; " + part;
}

} // namespace

bool StoredSkins::Known(const Skins* catalogue, SkinType skinType, int32_t id) {
    const std::vector<Skin>* skins = CatalogueOf(catalogue, skinType);
    // Has to agree with DefaultSkin, which gives 1 in this case; otherwise the default just filled
    // in would be mended again at the next load.
    if (skins == nullptr || skins->empty()) {
        return id == 1;
    }
    for (const Skin& skin : *skins) {
        if (skin.id == id) {
            return true;
        }
    }
    return false;
}

int32_t StoredSkins::DefaultSkin(const Skins* catalogue, SkinType skinType) {
    const std::vector<Skin>* skins = CatalogueOf(catalogue, skinType);
    // The emptiness test guards the call to front below. A list with ids 3, 5 gives 3, while 5, 1
    // gives 1.
    if (skins == nullptr || skins->empty() || Known(catalogue, skinType, 1)) {
        return 1;
    }
    return skins->front().id;
}

std::shared_ptr<StoredSkins::PurchasedSkins> StoredSkins::Purchased(const Core::DataSaver& store,
                                                                    const Skins* catalogue,
                                                                    Core::StoredValueRepairs& repairs) {
    const std::string key = SkinsManager::PurchasedSkinsKey;
    Platform::Net::ObjectPtr stored;
    if (!store.data().TryGetValue(key, stored)) {
        return std::make_shared<PurchasedSkins>();
    }
    auto map = std::dynamic_pointer_cast<PurchasedSkins>(stored);
    // The cast gives null both for a value of another type and for a stored null, so both are
    // replaced here.
    if (map == nullptr) {
        // The text names skin 1 rather than DefaultSkin because the manager fills the empty map
        // returned below with 1 for each kind.
        repairs.push_back(
            {key, "holds " + StoredValues::Describe(stored) + ", not a dictionary from SkinType to list",
             "plane skins [1] and bomb skins [1]"});
        return std::make_shared<PurchasedSkins>();
    }
    if (map->Count() == 0) {
        return map; // the manager's first-run contents
    }
    std::string found, used;
    for (SkinType kind : Kinds) {
        const int32_t fallback = DefaultSkin(catalogue, kind);
        std::shared_ptr<List<int32_t>> owned;
        if (!map->TryGetValue(kind, owned)) {
            Join(found, "has no " + KindName(kind, true) + " entry");
            Join(used, KindName(kind) + " skins [" + std::to_string(fallback) + "]");
            map->Set(kind, List<int32_t>::Make({fallback}));
            continue;
        }
        // A null list gets the same one-skin replacement as a missing kind; the cases are kept
        // apart only for the wording of the warning.
        if (owned == nullptr) {
            Join(found, "holds null for " + KindName(kind, true));
            Join(used, KindName(kind) + " skins [" + std::to_string(fallback) + "]");
            map->Set(kind, List<int32_t>::Make({fallback}));
            continue;
        }
        std::string unknown;
        // Runs backwards so that RemoveAt does not shift entries still to be visited. Unknown ids
        // are put in front of the text to keep their stored order: [1, 7, 2, 9] with 7 and 9
        // unknown reports "7, 9" and leaves [1, 2].
        for (int32_t i = owned->Count() - 1; i >= 0; --i) {
            int32_t id = (*owned)[i];
            if (!Known(catalogue, kind, id)) {
                unknown = unknown.empty() ? std::to_string(id) : std::to_string(id) + ", " + unknown;
                owned->RemoveAt(i);
            }
        }
        if (!unknown.empty()) {
            Join(found, "owns " + KindName(kind) + " skins the catalogue does not have (" + unknown + ")");
            // Only a list emptied by the removals gets the default. A list that was stored empty
            // has no unknown ids, so it stays empty and is not reported.
            if (owned->Count() == 0) {
                owned->Add(fallback);
            }
            std::string kept;
            for (int32_t i = 0; i < owned->Count(); ++i) {
                kept += (i > 0 ? ", " : "") + std::to_string((*owned)[i]);
            }
            Join(used, KindName(kind) + " skins [" + kept + "]");
        }
    }
    // The parts for both kinds are joined into one repair, so a key is reported once even when
    // both were mended.
    if (!found.empty()) {
        repairs.push_back({key, found, used});
    }
    return map;
}

std::shared_ptr<StoredSkins::SelectedSkins> StoredSkins::Selected(const Core::DataSaver& store,
                                                                  const Skins* catalogue,
                                                                  Core::StoredValueRepairs& repairs) {
    const std::string key = SkinsManager::SelectedSkinsKey;
    Platform::Net::ObjectPtr stored;
    if (!store.data().TryGetValue(key, stored)) {
        return std::make_shared<SelectedSkins>();
    }
    auto map = std::dynamic_pointer_cast<SelectedSkins>(stored);
    if (map == nullptr) {
        repairs.push_back(
            {key, "holds " + StoredValues::Describe(stored) + ", not a dictionary from SkinType to id",
             "plane skin 1 and bomb skin 1"});
        return std::make_shared<SelectedSkins>();
    }
    if (map->Count() == 0) {
        return map; // the manager's first-run contents
    }
    std::string found, used;
    for (SkinType kind : Kinds) {
        // The selected id is checked against the catalogue only, not against the purchased list.
        const int32_t fallback = DefaultSkin(catalogue, kind);
        int32_t id = 0;
        if (!map->TryGetValue(kind, id)) {
            Join(found, "has no " + KindName(kind, true) + " entry");
        } else if (!Known(catalogue, kind, id)) {
            Join(found, "selects " + KindName(kind) + " skin " + std::to_string(id) +
                            ", which the catalogue does not have");
        } else {
            continue;
        }
        // Shared by both bad cases above: with bombs 1 and 2 in the catalogue, a stored selection
        // of 8 becomes 1, as does a missing bomb entry.
        Join(used, KindName(kind) + " skin " + std::to_string(fallback));
        map->Set(kind, fallback);
    }
    if (!found.empty()) {
        repairs.push_back({key, found, used});
    }
    return map;
}

} // namespace Gameplay::Skins
