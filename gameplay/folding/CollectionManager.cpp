#include "gameplay/folding/CollectionManager.h"

namespace Gameplay {

bool CollectionManager::FirstPlaneFolded() {
    return FoldPlane(StartId);
}

bool CollectionManager::FoldPlane(int id) {
    if (_foldManager->IsPlaneCompleted(id)) {
        return true;
    }
    _foldManager->SetPlaneId(id);
    _foldManager->CompleteFoldPlane(id);
    _foldManager->LoadFoldScene();
    return false;
}

} // namespace Gameplay
