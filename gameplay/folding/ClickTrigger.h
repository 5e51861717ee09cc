#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/input/PointerHandlers.h"
#include "platform/physics/Collider.h"

// A tap area: turns a press and the release of that same pointer on its object's collider into events.
// The collider is looked up when the component wakes; it must be on the same object.
class ClickTrigger : public Platform::Component,
                     public Platform::IPointerDownHandler,
                     public Platform::IPointerUpHandler {
public:
    ClickTrigger() { SetReceivesUpdates(false); }

    // Whether the collider is enabled; a disabled one gets no pointer input.
    bool Interactable() const;
    void SetInteractable(bool interactable);

    Platform::Event<> MouseDownEvent;
    // Raised for the release of a pointer that was pressed here, wherever it is released.
    Platform::Event<> MouseUpEvent;

    void Awake() override;
    void OnPointerDown(Platform::PointerEventData& eventData) override;
    void OnPointerUp(Platform::PointerEventData& eventData) override;

private:
    Platform::Ref<Platform::Collider> _collider;
};
