#pragma once

#include "core/registry/IManager.h"
#include "core/registry/ManagerReference.h"
#include "core/storage/DataSaveWatcher.h"
#include "core/storage/DataSaver.h"
#include "gameplay/skins/SkinType.h"
#include "gameplay/skins/SkinsManager.h"
#include "platform/engine/Component.h"
#include "platform/net/List.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Gameplay {

// The bonus skins won by playing: every completed level adds a step of progress towards the current
// bonus skin; a full bar wins it, and the next one is drawn at random among those not won yet. A
// component of the boot scene on a persistent object, so the level complete window of the flight scene
// still finds it in the registry. The progression ("BonusSkinProgression"), the current skin
// ("CurrentSkin") and its progress ("CurrentSkinProgress") live in the value store. Main thread only.
//
// While no skin has been won yet, every start draws the current skin afresh at progress 0; once one
// has been won, the current skin and its progress survive restarts.
class BonusSkinsManager : public Platform::Component, public Core::ManagersSystem::IManager {
public:
    using SkinType = Skins::SkinType;

    static constexpr const char* BonusSkinProgressionKey = "BonusSkinProgression";
    static constexpr const char* CurrentSkinKey = "CurrentSkin";
    static constexpr const char* CurrentSkinProgressKey = "CurrentSkinProgress";

    // Designer data: one bonus entry.
    struct BonusSkin {
        SkinType skinType = SkinType::Bomb;
        // The entry's own id: the progression and the current skin hold these.
        int32_t id = 0;
        // The won skin's id in the catalogue of its kind.
        int32_t skinId = 0;

        friend bool operator==(const BonusSkin&, const BonusSkin&) = default;
    };

    // Designer fields. maxProgressionValue is expected to be a whole multiple of progressionStepValue.
    std::vector<BonusSkin> skins;
    int32_t maxProgressionValue = 100;
    int32_t progressionStepValue = 20;

    BonusSkinsManager() { SetReceivesUpdates(false); }

    // Called once by the start-up, after the skins manager is registered: reads the stored progression,
    // registers itself, picks the current skin when one is due and listens to skin purchases.
    void Initialize();

    int32_t CurrentSkinProgress() const { return _currentSkinProgress; }
    int32_t ProgressionStepValue() const { return progressionStepValue; }
    int32_t MaxProgressionValue() const { return maxProgressionValue; }
    // Every bonus skin has been won. Recomputed from the counts at each start; during a run it only
    // turns true.
    bool AllCompleted() const { return _allCompleted; }
    void SetAllCompleted(bool allCompleted) { _allCompleted = allCompleted; }

    // The first entry with the current skin's id, or null when none has it. Valid while `skins` is
    // unchanged.
    const BonusSkin* GetCurrentSkin() const;
    // Adds one step of progress and stores it; true when that step won the current skin (which is then
    // recorded and replaced by the next one).
    bool TryMoveNext();
    // Appends a bonus entry id to the progression (no duplicate check), stores it, requests a save.
    void AddSkin(int32_t skinId);
    // Chooses the next current skin when one is due: before the first win, or when the bar is exactly
    // full. With every skin won it sets AllCompleted and leaves the current skin and progress alone.
    void SetNextSkin();
    // Handler of SkinsManager::SkinPurchasedEvent: records the bonus entry of a bought bomb skin. The
    // skins manager never raises that event, so that a won skin, which TryMoveNext records already, is
    // not recorded a second time when the player collects it.
    void OnSkinPurchased(SkinType skinType, int32_t id);

    void OnDestroy() override;

    int32_t currentSkinId() const { return _currentSkinId; }
    // Bonus entry ids won so far, in the order won.
    const Platform::Net::List<int32_t>& skinsProgression() const { return *_skinsProgression; }

private:
    // Draws the current skin among those not yet won, at progress 0; completes when none is left.
    void PickNextSkin();
    void StoreCurrentSkin();
    void StoreProgress();

    int32_t _currentSkinId = 0;
    int32_t _currentSkinProgress = 0;
    std::shared_ptr<Platform::Net::List<int32_t>> _skinsProgression = Platform::Net::List<int32_t>::Make();
    bool _allCompleted = false;
    bool _subscribed = false;
    Core::ManagersSystem::ManagerReference<Core::DataSaver> _dataSaver;
    Core::ManagersSystem::ManagerReference<Core::DataStorage::DataSaveWatcher> _dataSaveWatcher;
    Core::ManagersSystem::ManagerReference<Skins::SkinsManager> _skinsManager;
};

} // namespace Gameplay
