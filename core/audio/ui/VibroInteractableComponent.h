#pragma once

#include "core/audio/AudioManager.h"
#include "core/registry/ManagerReference.h"
#include "platform/engine/Component.h"
#include "platform/input/PointerHandlers.h"

namespace Core::Audio::UI {

// A short vibration when the pointer is released on the element (`onUp`) and/or pressed on it
// (`onDown`). By default only the release vibrates.
class VibroInteractableComponent : public Platform::Component,
                                   public Platform::IPointerDownHandler,
                                   public Platform::IPointerUpHandler {
public:
    VibroInteractableComponent() { SetReceivesUpdates(false); }

    bool onUp = true;
    bool onDown = false;

    void OnPointerDown(Platform::PointerEventData& eventData) override;
    void OnPointerUp(Platform::PointerEventData& eventData) override;

private:
    ManagersSystem::ManagerReference<AudioManager> _audioManager;
};

} // namespace Core::Audio::UI
