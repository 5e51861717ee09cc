/*
 * Answers questions about ownership and selection for two kinds of skin and records changes to
 * them. The constructor loads the catalogue first, because both stored maps are checked against
 * it. Later queries take catalogue facts from FindSkin and the player's state from the two maps.
 * Purchase and Select change those maps in memory, hand them to the data saver and then request a
 * save.
 */
#include "gameplay/skins/SkinsManager.h"

#include "core/config/ConfigManager.h"
#include "core/registry/ManagersHolder.h"
#include "gameplay/skins/StoredSkins.h"
#include "platform/engine/Exceptions.h"

#include <string>

namespace Gameplay::Skins {
using Platform::Net::List;

namespace {

// Catalogue returns this by reference when no catalogue is loaded, so it has to outlive the call;
// a local empty vector would leave the reference dangling.
const std::vector<Skin> NoSkins;

} // namespace

SkinsManager::SkinsManager()
    : _purchasedSkins(std::make_shared<PurchasedSkins>()), _selectedSkins(std::make_shared<SelectedSkins>()) {
    auto& configs = Core::ManagersSystem::ManagersHolder::GetManager<Core::Configs::ConfigManager>();
    _skins = configs.TryGetConfig<Skins>(SkinsConfigName);

    // Wrong types and entries are mended where they are read, each with one warning.
    Core::StoredValueRepairs repairs;
    _purchasedSkins = StoredSkins::Purchased(*_dataSaver, _skins.get(), repairs);
    // A missing key, a value of another type and a stored empty map all arrive here as an empty
    // map, so one test covers the three cases.
    if (_purchasedSkins->Count() == 0) {
        _purchasedSkins->Add(SkinType::Plane, List<int32_t>::Make({1}));
        _purchasedSkins->Add(SkinType::Bomb, List<int32_t>::Make({1}));
    }

    _selectedSkins = StoredSkins::Selected(*_dataSaver, _skins.get(), repairs);
    if (_selectedSkins->Count() == 0) {
        _selectedSkins->Add(SkinType::Plane, 1);
        _selectedSkins->Add(SkinType::Bomb, 1);
    }
    Core::StoredValues::Warn(repairs);
}

bool SkinsManager::IsLocked(SkinType skinType, int32_t id) const {
    if (const Skin* skin = FindSkin(skinType, id)) {
        // With entries 1 (parent 0) and 2 (parent 1), skin 1 is unlocked because no entry has id
        // 0, and skin 2 stays locked until 1 is bought.
        if (PurchasedList(skinType).Contains(skin->parentId)) {
            return false;
        }
        return FindSkin(skinType, skin->parentId) != nullptr;
    }
    return !PurchasedList(skinType).Contains(id);
}

bool SkinsManager::IsPurchased(SkinType skinType, int32_t id) const {
    return PurchasedList(skinType).Contains(id);
}

bool SkinsManager::IsSelected(SkinType skinType, int32_t id) const {
    return SelectedSkin(skinType) == id;
}

bool SkinsManager::IsFolding(SkinType skinType, int32_t id) const {
    const Skin* skin = FindSkin(skinType, id);
    return skin != nullptr && skin->isFolding;
}

int32_t SkinsManager::PlaneId(SkinType skinType, int32_t id) const {
    const Skin* skin = FindSkin(skinType, id);
    return skin != nullptr ? skin->planeId : -1;
}

void SkinsManager::Purchase(SkinType skinType, int32_t id) {
    // This refers to the list inside the shared map, so the Add below changes the very map that
    // PutData receives.
    List<int32_t>& purchased = PurchasedList(skinType);
    if (purchased.Contains(id)) {
        return;
    }
    purchased.Add(id);
    _dataSaver->PutData(PurchasedSkinsKey, _purchasedSkins);
    _dataSaveWatcher->ForceSave();
}

void SkinsManager::Select(SkinType skinType, int32_t id) {
    _selectedSkins->Set(skinType, id);
    _dataSaver->PutData(SelectedSkinsKey, _selectedSkins);
    _dataSaveWatcher->ForceSave();
    // Raised last, so that a handler asking for the selected skin already gets the new id.
    SelectedSkinUpdatedEvent.Invoke(skinType, id);
}

int32_t SkinsManager::SelectedSkin(SkinType skinType) const {
    // Both kinds are present after construction, from the mended stored map or from the defaults,
    // so At finds its key.
    return _selectedSkins->At(skinType);
}

const std::vector<Skin>& SkinsManager::Catalogue(SkinType skinType) const {
    if (_skins == nullptr) {
        return NoSkins;
    }
    switch (skinType) {
    case SkinType::Plane:
        return _skins->planes;
    case SkinType::Bomb:
        return _skins->bombs;
    }
    // Reached only by a value that is neither enumerator, and only with a catalogue loaded;
    // without one the early return comes first.
    throw Platform::ArgumentOutOfRangeException(
        "skinType: " + std::to_string(static_cast<int32_t>(skinType)) + " is no skin type.");
}

const Skin* SkinsManager::FindSkin(SkinType skinType, int32_t id) const {
    for (const Skin& skin : Catalogue(skinType)) {
        if (skin.id == id) {
            return &skin;
        }
    }
    return nullptr;
}

// The method is const but hands out a changeable list: constness stops at the shared pointer, and
// Purchase relies on that to append.
List<int32_t>& SkinsManager::PurchasedList(SkinType skinType) const {
    const auto& list = _purchasedSkins->At(skinType);
    if (list == nullptr) {
        throw Platform::NullReferenceException("The purchased list of skin type " +
                                               std::to_string(static_cast<int32_t>(skinType)) + " is null.");
    }
    return *list;
}

} // namespace Gameplay::Skins
