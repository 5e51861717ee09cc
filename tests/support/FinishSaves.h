#pragma once

#include "core/registry/ManagersHolder.h"
#include "core/storage/DataSaveSystem.h"
#include "core/storage/DataSaveWatcher.h"
#include "platform/engine/Engine.h"

namespace Testing {

// Steps a booted game until every save asked for so far is on disk. The autosave sends a frame's
// requests at the frame's end; the write runs on the worker in real time, which headless frames outrun;
// its completion comes back in a frame, and starts one more write if a request came in the meantime.
inline void FinishSaves(Platform::Engine& engine) {
    using Core::ManagersSystem::ManagersHolder;
    auto& saves = ManagersHolder::GetManager<Core::DataStorage::DataSaveSystem>();
    auto& watcher = ManagersHolder::GetManager<Core::DataStorage::DataSaveWatcher>();
    engine.Step(engine.frameDuration());
    for (int round = 0; round < 100 && (watcher.saveRequired() || saves.isWriting()); ++round) {
        engine.worker().WaitIdle();
        engine.Step(engine.frameDuration());
    }
}

} // namespace Testing
