#pragma once

#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace Platform {

class GameObject;

// Everything a pointer handler is told about the pointer. Screen positions are in pixels, x to the
// right and y upward, origin at the bottom left.
struct PointerEventData {
    int pointerId = 0;
    Vector2 position{0, 0};
    Vector2 delta{0, 0};
    Vector2 pressPosition{0, 0};
    Vector2 scrollDelta{0, 0}; // wheel notches of a scroll event
    double pressTime = 0;
    // The object under the pointer when the event was raised (the topmost receiver's hit).
    Ref<GameObject> pointerCurrentRaycast;
    // The object that took the press; it gets the release wherever the pointer is then.
    Ref<GameObject> pointerPress;
    // The object that takes drag events for this press.
    Ref<GameObject> pointerDrag;
    bool dragging = false;
    bool eligibleForClick = false;
    // A drag begins once the pointer has moved past the threshold; an initialise-potential-drag
    // handler may switch this off so that the first movement begins it.
    bool useDragThreshold = true;
};

} // namespace Platform
