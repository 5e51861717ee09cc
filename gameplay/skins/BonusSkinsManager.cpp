/*
 * Fills a progress bar towards one bonus skin at a time and draws a random unwon one when the bar
 * is full. Initialize must run first: it loads the list of wins, the current id and its progress
 * into members, which the later methods change and write back through the data saver. TryMoveNext
 * is the main path, going through AddSkin and SetNextSkin to PickNextSkin; a bomb purchase event
 * enters at AddSkin instead. Values are put in the store before the save is requested.
 */
#include "gameplay/skins/BonusSkinsManager.h"

#include "core/registry/ManagersHolder.h"
#include "core/storage/StoredValues.h"
#include "core/utils/ListExtensions.h"
#include "platform/engine/Exceptions.h"
#include "platform/net/Boxed.h"

#include <climits>
#include <string>

namespace Gameplay {
using Platform::Net::List;

void BonusSkinsManager::Initialize() {
    Core::StoredValueRepairs repairs;
    _skinsProgression = Core::StoredValues::IntegerList(*_dataSaver, BonusSkinProgressionKey, repairs);
    _allCompleted = size_t(_skinsProgression->Count()) == skins.size();
    Core::ManagersSystem::ManagersHolder::AddManager(*this);
    _currentSkinId =
        Core::StoredValues::Integer(*_dataSaver, CurrentSkinKey, 0, INT32_MIN, INT32_MAX, repairs);
    _currentSkinProgress =
        Core::StoredValues::Integer(*_dataSaver, CurrentSkinProgressKey, 0, 0, INT32_MAX, repairs);
    Core::StoredValues::Warn(repairs);
    // A skin the bar was filling for, and not yet won, is kept with its progress, also before the first
    // win: drawing afresh at every launch would throw that progress away. Any other stored skin (none, an
    // id of no bonus skin, one already won) cannot be filled for: a new one is drawn.
    bool keepStored = _dataSaver->data().ContainsKey(CurrentSkinKey) && GetCurrentSkin() != nullptr &&
                      !_skinsProgression->Contains(_currentSkinId);
    if (!keepStored) {
        PickNextSkin();
    }
    // The flag keeps the handler registered once even if Initialize runs again on the same object.
    if (!_subscribed) {
        _skinsManager->SkinPurchasedEvent.Add(this, &BonusSkinsManager::OnSkinPurchased);
        _subscribed = true;
    }
}

const BonusSkinsManager::BonusSkin* BonusSkinsManager::GetCurrentSkin() const {
    for (const BonusSkin& skin : skins) {
        if (skin.id == _currentSkinId) {
            return &skin;
        }
    }
    return nullptr;
}

// With a step of 20 and a maximum of 100, a bar at 60 goes to 80 and returns false; the next step
// reaches 100, records the win and, if a skin is left, draws it at progress 0.
bool BonusSkinsManager::TryMoveNext() {
    _currentSkinProgress += progressionStepValue;
    StoreProgress();
    _dataSaveWatcher->ForceSave();
    if (_currentSkinProgress < maxProgressionValue) {
        return false;
    }
    AddSkin(_currentSkinId);
    SetNextSkin();
    return true;
}

void BonusSkinsManager::AddSkin(int32_t skinId) {
    _skinsProgression->Add(skinId);
    _dataSaver->PutData(BonusSkinProgressionKey, _skinsProgression);
    _dataSaveWatcher->ForceSave();
}

void BonusSkinsManager::SetNextSkin() {
    // After a win the list is never empty, so the second test decides, and it asks for equality.
    // This is why the maximum must be a multiple of the step: steps of 30 go from 90 to 120, past
    // 100, and draw nothing.
    if (_skinsProgression->Count() != 0 && _currentSkinProgress != maxProgressionValue) {
        return;
    }
    PickNextSkin();
}

void BonusSkinsManager::PickNextSkin() {
    std::vector<const BonusSkin*> remaining;
    for (const BonusSkin& skin : skins) {
        if (!_skinsProgression->Contains(skin.id)) {
            remaining.push_back(&skin);
        }
    }
    if (remaining.empty()) {
        _allCompleted = true;
        return;
    }
    // The return above guarantees an entry to draw. Id and progress are both stored before the
    // save, so the new skin is not saved with the old one's progress.
    _currentSkinId = Core::Utils::ListExtensions::Random(remaining)->id;
    _currentSkinProgress = 0;
    StoreCurrentSkin();
    StoreProgress();
    _dataSaveWatcher->ForceSave();
}

void BonusSkinsManager::OnSkinPurchased(SkinType skinType, int32_t id) {
    if (skinType != SkinType::Bomb) {
        return;
    }
    for (const BonusSkin& skin : skins) {
        // The event carries a catalogue id, while the progression holds entry ids: buying bomb 9
        // with an entry of id 4 and skinId 9 records 4.
        if (skin.skinId == id) {
            const int32_t bonusId = skin.id;
            AddSkin(bonusId);
            if (bonusId == _currentSkinId) {
                SetNextSkin();
            }
            return;
        }
    }
}

void BonusSkinsManager::OnDestroy() {
    // The handler is bound to this object, so it has to leave the event before the object goes.
    // HasResolved comes first so that teardown does not start a lookup of the manager.
    if (_subscribed && _skinsManager.HasResolved()) {
        _skinsManager->SkinPurchasedEvent.Remove(this, &BonusSkinsManager::OnSkinPurchased);
    }
    _subscribed = false;
}

void BonusSkinsManager::StoreCurrentSkin() {
    _dataSaver->PutData(CurrentSkinKey, Platform::Net::Box(_currentSkinId));
}

void BonusSkinsManager::StoreProgress() {
    _dataSaver->PutData(CurrentSkinProgressKey, Platform::Net::Box(_currentSkinProgress));
}

} // namespace Gameplay
