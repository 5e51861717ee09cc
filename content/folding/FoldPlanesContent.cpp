/*
 * Hands Resources a function that builds the fold-plane pool; the JSON folder is read inside that
 * function, so a loading error surfaces when it runs.
 */
#include "content/folding/FoldPlanesContent.h"

#include "content/folding/FoldPlaneBuilder.h"
#include "gameplay/folding/FoldPlanesPool.h"
#include "platform/resources/Resources.h"

namespace Content {
using namespace Platform;

void FoldPlanesContent::RegisterTemplates() {
    Resources::Register(FoldPlanesPool::ResourcePath, [] {
        auto pool = std::make_unique<FoldPlanesPool>();
        pool->foldPlanes = FoldPlaneBuilder::LoadFolder(Resources::AssetsFolder() / Folder);
        return pool;
    });
}

} // namespace Content
