#pragma once

#include "gameplay/folding/FoldPlaneTemplate.h"
#include "platform/engine/Object.h"

#include <memory>
#include <vector>

// Every fold plane template of the game, in designer order. Loaded from the resource path
// "FoldPlanesPool" on first use and kept; plane ids must be unique within the pool.
class FoldPlanesPool : public Platform::Object {
public:
    static constexpr const char* ResourcePath = "FoldPlanesPool";

    std::vector<std::shared_ptr<const Gameplay::Folding::FoldPlaneTemplate>> foldPlanes;

    // The cached pool while it lives, otherwise the one loaded from ResourcePath. No pool there is a
    // not-found error (the content builder registers it).
    static FoldPlanesPool& Instance();

    // The first template with `planeId`, or null.
    const Gameplay::Folding::FoldPlaneTemplate* Find(int planeId) const;
};
