#pragma once

#include "gameplay/folding/FoldingController.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace Gameplay::Folding {

// The root of one fold plane: the sheet with its flaps and steps.
class FoldPlane : public Platform::Component {
public:
    FoldPlane() { SetReceivesUpdates(false); }

    // Designer data.
    int planeId = 0;
    Platform::Ref<FoldingController> foldingController;

    int PlaneId() const { return planeId; }
    FoldingController* GetFoldingController() const { return foldingController.Get(); }
};

} // namespace Gameplay::Folding
