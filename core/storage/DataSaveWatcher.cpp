#include "core/storage/DataSaveWatcher.h"

#include "core/registry/ManagersHolder.h"
#include "platform/engine/Awaiters.h"

namespace Core::DataStorage {

void DataSaveWatcher::OnValueWalletUpdated(CurrencyType) {
    ForceSave();
}

void DataSaveWatcher::OnEnable() {
    _wallet->WalletUpdated.Add(this, &DataSaveWatcher::OnValueWalletUpdated);
    _subscribed = true;
    StartCoroutine(UpdateSave());
}

// The wallet outlives this component (the registry keeps it), so the handler leaves with the component.
// Only a wallet still registered is touched: tests clear the registry (and free its managers) before the
// scene goes.
void DataSaveWatcher::OnDisable() {
    if (_subscribed && _wallet.HasResolved() && ManagersSystem::ManagersHolder::Contains<PlayerWallet>() &&
        &ManagersSystem::ManagersHolder::GetManager<PlayerWallet>() == &_wallet.Value()) {
        _wallet->WalletUpdated.Remove(this, &DataSaveWatcher::OnValueWalletUpdated);
    }
    _subscribed = false;
}

Platform::Routine DataSaveWatcher::UpdateSave() {
    for (;;) {
        co_await Platform::WaitForSeconds(UpdateTimer);
        ForceSave();
    }
}

// Runs after the frame's updates, routines and tweens, so every request of the frame is in.
void DataSaveWatcher::LateUpdate() {
    if (!_saveRequired) {
        return;
    }
    _saveRequired = false;
    _dataSaveSystem->UpdateStorage();
    _dataSaveSystem->WriteToFile();
}

// A window closed, or a headless run ended, right after a change: the change still reaches the file.
void DataSaveWatcher::OnApplicationQuit() {
    if (!_saveRequired && !_dataSaveSystem->isWriting()) {
        return;
    }
    _saveRequired = false;
    _dataSaveSystem->WriteBeforeQuit();
}

} // namespace Core::DataStorage
