#pragma once

#include "core/audio/AudioManager.h"
#include "core/registry/ManagerReference.h"
#include "platform/audio/AudioClip.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Button.h"

namespace Core::Audio::UI {

// Click sound of the button on the same object: `buttonClip`, or the shared default button clip.
class AudioButton : public Platform::Component {
public:
    AudioButton() { SetReceivesUpdates(false); }

    Platform::AudioClip* buttonClip = nullptr; // optional

    void PlayAudio();

    void Awake() override;
    void OnDestroy() override;

private:
    ManagersSystem::ManagerReference<AudioManager> _audioManager;
    Platform::Ref<Platform::Button> _button;
    Platform::EventToken _clickToken;
};

} // namespace Core::Audio::UI
