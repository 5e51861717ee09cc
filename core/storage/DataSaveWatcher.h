#pragma once

#include "core/registry/IManager.h"
#include "core/registry/ManagerReference.h"
#include "core/storage/DataSaveSystem.h"
#include "core/wallet/CurrencyType.h"
#include "core/wallet/PlayerWallet.h"
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

namespace Core::DataStorage {

// Decides when the save file is written: at most once per frame, at the end of a frame in which a save
// was asked for, and at least every UpdateTimer seconds, and once more at quit when a request is still open
// (asked after this frame's write, or during a running one), queued before the engine stops its worker.
// Lives on its own persistent object.
class DataSaveWatcher : public Platform::Component, public ManagersSystem::IManager {
public:
    static constexpr float UpdateTimer = 5.0f;

    // A save is due at the end of this frame.
    void ForceSave() { _saveRequired = true; }
    void OnValueWalletUpdated(CurrencyType type);

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnApplicationQuit() override;

    bool saveRequired() const { return _saveRequired; }

private:
    Platform::Routine UpdateSave();

    ManagersSystem::ManagerReference<DataSaveSystem> _dataSaveSystem;
    ManagersSystem::ManagerReference<PlayerWallet> _wallet;
    bool _saveRequired = false;
    bool _subscribed = false;
};

} // namespace Core::DataStorage
