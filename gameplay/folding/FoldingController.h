#pragma once

#include "platform/engine/Component.h"

namespace Gameplay::Folding {

// Walks a fold plane through its steps.
class FoldingController : public Platform::Component {
public:
    // Designer data: the number of steps on the way to the end, shown as progress markers.
    int stepsCount = 0;

    int StepsCount() const { return stepsCount; }
};

} // namespace Gameplay::Folding
