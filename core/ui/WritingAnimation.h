#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/TweenPtr.h"
#include "platform/ui/RectTransform.h"

#include <cstdint>
#include <vector>

namespace Core::UI {

// The "writing..." dots of a label: each dot hops up and back down in turn, and the whole row repeats
// `iterationsCount` times. Positions are the dots' vertical anchored positions, in canvas units.
class WritingAnimation : public Platform::Component {
public:
    WritingAnimation() { SetReceivesUpdates(false); }

    std::vector<Platform::Ref<Platform::RectTransform>> dots; // in hopping order
    int32_t iterationsCount = 5;
    float initialPositionValue = 0;
    float jumpPositionValue = 10;
    float iterationDuration = 0.3f; // one dot's hop, up and down

    // Builds and starts the animation (it plays from the next tween update); the caller may keep the
    // handle or drop it. With no dots the sequence is empty.
    Platform::TweenPtr<Platform::Sequence> ShowAnimation();
};

} // namespace Core::UI
