/*
 * Turns pointer callbacks into swipe events and a sideways direction. Press and release set the
 * flag that FixedUpdate reads, while dragging fills the vectors and raises the swipe events. The
 * end event can come from release, drag end and disabling, so listeners must tolerate repeats.
 */
#include "gameplay/flight/SwipeController.h"

#include "platform/input/EventSystem.h"

#include <cmath>

namespace Gameplay::Fly {
using namespace Platform;

SwipeController::DraggedDirection SwipeController::GetDragDirection(const Vector3& dragVector) {
    // A tie counts as vertical, and a zero vector yields Down.
    if (std::abs(dragVector.x) > std::abs(dragVector.y)) {
        return dragVector.x > 0 ? DraggedDirection::Right : DraggedDirection::Left;
    }
    return dragVector.y > 0 ? DraggedDirection::Up : DraggedDirection::Down;
}

void SwipeController::OnPointerDown(PointerEventData&) {
    _swiping = true;
}

void SwipeController::OnPointerUp(PointerEventData&) {
    _swiping = false;
    Distance = Vector3(0);
    SwipeEndedEvent.Invoke();
}

void SwipeController::OnInitializePotentialDrag(PointerEventData& eventData) {
    eventData.useDragThreshold = false;
}

void SwipeController::OnBeginDrag(PointerEventData&) {
    SwipeStartedEvent.Invoke();
}

void SwipeController::OnDrag(PointerEventData& eventData) {
    Vector2 v = eventData.position - eventData.pressPosition;
    Direction = Vector3(v.x, v.y, 0);
    Distance = Vector3(v.x, v.y, 0);
    Vector3 normalised = glm::length(Direction) > 0 ? glm::normalize(Direction) : Direction;
    SwipeEvent.Invoke(GetDragDirection(normalised));
}

void SwipeController::OnEndDrag(PointerEventData&) {
    Distance = Vector3(0);
    SwipeEndedEvent.Invoke();
}

void SwipeController::FixedUpdate() {
    if (!_swiping) {
        Dir = 0;
        return;
    }
    Vector2 pointer = EventSystem::Get().pointerPosition();
    Vector3 current(pointer.x, pointer.y, 0);
    // Movement since the last sampled step, not since the press: from x = 100 to 130 Dir becomes
    // -1, and a finger held still gives 0.
    Vector3 d = current - _lastPointer;
    if (glm::length(d) > 0) {
        d = glm::normalize(d);
    }
    Dir = d.x > 0 ? -1 : d.x < 0 ? 1 : 0;
    _lastPointer = current;
}

void SwipeController::OnDisable() {
    // FixedUpdate doesn't run while disabled, so a held direction would otherwise stick.
    Dir = 0;
    _swiping = false;
    SwipeEndedEvent.Invoke();
}

} // namespace Gameplay::Fly
