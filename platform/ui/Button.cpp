/*
 * Passes a pointer click on as `onClick`, unless the button isn't interactable.
 */
#include "platform/ui/Button.h"

namespace Platform {

void Button::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) {
        onClick.Invoke();
    }
}

} // namespace Platform
