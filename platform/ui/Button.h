#pragma once

#include "platform/engine/Event.h"
#include "platform/ui/Selectable.h"

namespace Platform {

// A pressable widget: a click (press and release on it) raises `onClick` while it is interactable.
class Button : public Selectable {
public:
    Event<> onClick;

    void OnPointerClick(PointerEventData& eventData) override;
};

} // namespace Platform
