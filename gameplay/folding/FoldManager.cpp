/*
 * Keeps a map from plane id to whether the player has it, and the id of the plane the folding
 * scene shows. The constructor builds a default map from the pool and hands it to the stored-value
 * reader. Completing a plane changes the map, puts it in the store and asks for a save; choosing a
 * plane changes memory only.
 */
#include "gameplay/folding/FoldManager.h"

#include "core/storage/StoredValues.h"

#include "gameplay/folding/FoldPlanesPool.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Exceptions.h"
#include "platform/engine/Log.h"
#include "platform/storage/DataFolder.h"

using namespace Platform;

FoldManager::FoldManager() {
    auto defaults = std::make_shared<FoldPlanes>();
    for (const auto& plane : FoldPlanesPool::Instance().foldPlanes) {
        if (plane == nullptr) {
            throw NullReferenceException("The fold planes pool holds an empty template.");
        }
        // Ids 1, 2, 2 throw at the third template, before the stored map is read.
        if (defaults->ContainsKey(plane->PlaneId())) {
            throw ArgumentException("An item with the same key has already been added. Key: " +
                                    std::to_string(plane->PlaneId()));
        }
        defaults->Add(plane->PlaneId(), false);
    }
    // Null or another type: the planes count as not yet had, with one warning.
    Core::StoredValueRepairs repairs;
    _foldPlanes = Core::StoredValues::FoldPlaneMap(*_dataSaver, foldPlanesKey, defaults, repairs);
    Core::StoredValues::Warn(repairs);
    Log::Info("{}", DataFolder::Path().string());
}

void FoldManager::SetPlaneId(int planeId) {
    if (!_foldPlanes->ContainsKey(planeId)) {
        Log::Error(" Dictionary doesn`t contain {} key", planeId);
        return;
    }
    _planeId = planeId;
}

bool FoldManager::IsPlaneCompleted(int planeId) const {
    bool completed = false;
    return _foldPlanes->TryGetValue(planeId, completed) && completed;
}

void FoldManager::CompleteFoldPlane(int id) {
    if (IsPlaneCompleted(id)) {
        return;
    }
    _foldPlanes->Set(id, true);
    // Put into the store before the save is forced, so that the save finds the new entry.
    _dataSaver->PutData(foldPlanesKey, _foldPlanes);
    _dataSaveWatcher->ForceSave();
}

void FoldManager::LoadFoldScene() {
    Engine::Current().scenes().LoadScene(foldSceneName);
}
