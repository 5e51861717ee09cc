#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/ui/RectTransform.h"

namespace UI {

// A hint that moves back and forth by `displacement` from where it is when played. Every Play adds a
// movement of its own; none is ever stopped except by destroying the element.
class TutorialMoveAnimation : public Platform::Component {
public:
    TutorialMoveAnimation() { SetReceivesUpdates(false); }

    Platform::Ref<Platform::RectTransform> rectTransform;
    Platform::Vector2 displacement{0, 0}; // canvas units
    float duration = 1;                   // seconds, one way
    int loopsCount = -1;                  // -1: endlessly

    void Play();
};

} // namespace UI
