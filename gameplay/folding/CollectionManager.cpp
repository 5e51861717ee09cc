#include "gameplay/folding/CollectionManager.h"

namespace Gameplay {

bool CollectionManager::FirstPlaneFolded() {
    return FoldPlane(StartId);
}

bool CollectionManager::FoldPlane(int id) {
    if (_foldManager->IsPlaneCompleted(id)) {
        return true;
    }
    // Recorded first, so that a plane the stored map does not know yet (one the pool gained after the
    // map was saved) is a key of it when it becomes the plane to show; set the other way round, the
    // folding scene would show the previous plane instead of the one asked for.
    _foldManager->CompleteFoldPlane(id);
    _foldManager->SetPlaneId(id);
    _foldManager->LoadFoldScene();
    return false;
}

} // namespace Gameplay
