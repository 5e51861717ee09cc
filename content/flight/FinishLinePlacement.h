#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"

namespace Content::Flight {

// Stands the flight scene's one finish line across the flight line at the length of the level being
// played: as far ahead of the carrier's start as the level's finish point lies from the start of its
// path. Levels are placed when the scene wakes, so this runs when it starts, before anything moves. The
// carrier flies along world x; the line keeps its height and sideways place.
class FinishLinePlacement : public Platform::Component {
public:
    Platform::Ref<Platform::Transform> finishLine;
    Platform::Ref<Platform::Transform> carrier;

    void Start() override;
};

} // namespace Content::Flight
