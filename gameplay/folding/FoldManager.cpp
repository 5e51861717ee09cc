#include "gameplay/folding/FoldManager.h"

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
        if (defaults->ContainsKey(plane->PlaneId())) {
            throw ArgumentException("An item with the same key has already been added. Key: " +
                                    std::to_string(plane->PlaneId()));
        }
        defaults->Add(plane->PlaneId(), false);
    }
    _foldPlanes = _dataSaver->GetData(foldPlanesKey, defaults);
    if (_foldPlanes == nullptr) {
        // Only a foreign save stores null here; the planes then count as not yet had.
        Log::Warning("The stored \"{}\" map is null; starting from the fold planes pool.", foldPlanesKey);
        _foldPlanes = defaults;
    }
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
    _dataSaver->PutData(foldPlanesKey, _foldPlanes);
    _dataSaveWatcher->ForceSave();
}

void FoldManager::LoadFoldScene() {
    Engine::Current().scenes().LoadScene(foldSceneName);
}
