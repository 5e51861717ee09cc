/*
 * Loads the pool on first request, keeps it for later calls, and finds templates by a linear
 * search over its list.
 */
#include "gameplay/folding/FoldPlanesPool.h"

#include "platform/engine/Exceptions.h"
#include "platform/engine/Ref.h"
#include "platform/resources/Resources.h"

using namespace Platform;

namespace {
Ref<FoldPlanesPool> CachedPool;
}

FoldPlanesPool& FoldPlanesPool::Instance() {
    if (FoldPlanesPool* pool = CachedPool.Get()) {
        return *pool;
    }
    auto* pool = Resources::Load<FoldPlanesPool>(ResourcePath);
    if (pool == nullptr) {
        throw NotFoundException(std::string("There is no fold planes pool at the resource path \"") +
                                ResourcePath + "\".");
    }
    // Set only after a successful load, so a failed one is tried again on the next call.
    CachedPool = pool;
    return *pool;
}

const Gameplay::Folding::FoldPlaneTemplate* FoldPlanesPool::Find(int planeId) const {
    for (const auto& plane : foldPlanes) {
        // Empty entries are skipped here, whereas FoldManager's constructor throws on them.
        if (plane != nullptr && plane->PlaneId() == planeId) {
            return plane.get();
        }
    }
    return nullptr;
}
