#pragma once

#include "core/registry/IManager.h"
#include "core/registry/ManagerReference.h"
#include "core/startup/IFoldCollection.h"
#include "gameplay/folding/FoldManager.h"

namespace Gameplay {

// How the rest of the game asks for a plane to be folded. A plain manager created by the start-up after
// the configuration store; main thread only.
class CollectionManager : public Core::ManagersSystem::IManager, public Core::IFoldCollection {
public:
    // The plane every player folds first.
    static constexpr int StartId = 1;

    // FoldPlane(StartId).
    bool FirstPlaneFolded() override;
    // True, and nothing else, when the player already has the plane. Otherwise the plane becomes the
    // player's (before it is folded, so a folding is offered only once) and the folding scene's plane,
    // also when the stored map did not know it, the folding scene is loaded, and the answer is false.
    bool FoldPlane(int id);

private:
    Core::ManagersSystem::ManagerReference<FoldManager> _foldManager;
};

} // namespace Gameplay
