#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Math.h"
#include "platform/input/PointerHandlers.h"

namespace Gameplay::Fly {

// The flight scene's screen-wide input surface: turns the finger into a sideways direction, sampled
// every physics step, and into swipe events for banking.
class SwipeController : public Platform::Component,
                        public Platform::IPointerDownHandler,
                        public Platform::IPointerUpHandler,
                        public Platform::IInitializePotentialDragHandler,
                        public Platform::IBeginDragHandler,
                        public Platform::IDragHandler,
                        public Platform::IEndDragHandler {
public:
    enum class DraggedDirection : int32_t { Up = 0, Down = 1, Right = 2, Left = 3 };

    Platform::Event<DraggedDirection> SwipeEvent;
    Platform::Event<> SwipeStartedEvent;
    Platform::Event<> SwipeEndedEvent;

    // -1, 0 or +1: a finger moving right gives -1, left +1.
    int Dir = 0;
    // From the press to the current position, in screen pixels (z = 0).
    Platform::Vector3 Direction{0, 0, 0};
    Platform::Vector3 Distance{0, 0, 0};

    static DraggedDirection GetDragDirection(const Platform::Vector3& dragVector);

    void OnPointerDown(Platform::PointerEventData& eventData) override;
    void OnPointerUp(Platform::PointerEventData& eventData) override;
    void OnInitializePotentialDrag(Platform::PointerEventData& eventData) override;
    void OnBeginDrag(Platform::PointerEventData& eventData) override;
    void OnDrag(Platform::PointerEventData& eventData) override;
    void OnEndDrag(Platform::PointerEventData& eventData) override;

    void FixedUpdate() override;
    void OnDisable() override;

private:
    Platform::Vector3 _lastPointer{0, 0, 0};
    bool _swiping = false;
};

} // namespace Gameplay::Fly
