/*
 * Asks the audio manager to vibrate on press and on release, each behind its own flag; with both
 * set, one tap asks twice.
 */
#include "core/audio/ui/VibroInteractableComponent.h"

namespace Core::Audio::UI {

void VibroInteractableComponent::OnPointerDown(Platform::PointerEventData&) {
    if (onDown) {
        _audioManager->Vibrate(true);
    }
}

void VibroInteractableComponent::OnPointerUp(Platform::PointerEventData&) {
    if (onUp) {
        _audioManager->Vibrate(true);
    }
}

} // namespace Core::Audio::UI
