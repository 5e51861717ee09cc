#pragma once

#include "core/audio/AudioManager.h"
#include "core/registry/ManagerReference.h"
#include "platform/audio/AudioClip.h"
#include "platform/engine/Component.h"
#include "platform/input/PointerHandlers.h"

namespace Core::Audio::UI {

// Press sound of any interface element (not only buttons): plays when the pointer goes down on it.
class AudioInteractableComponent : public Platform::Component,
                                   public Platform::IPointerDownHandler,
                                   public Platform::IPointerUpHandler {
public:
    AudioInteractableComponent() { SetReceivesUpdates(false); }

    Platform::AudioClip* buttonClip = nullptr; // optional; the shared default button clip otherwise

    void PlayAudio();

    void OnPointerDown(Platform::PointerEventData& eventData) override;
    // The release is silent.
    void OnPointerUp(Platform::PointerEventData& eventData) override;

private:
    ManagersSystem::ManagerReference<AudioManager> _audioManager;
};

} // namespace Core::Audio::UI
