#pragma once

#include "core/audio/AudioManager.h"
#include "core/registry/ManagerReference.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Button.h"

namespace Core::Audio::UI {

// A sound for each click of the button on the same object; which clip is the subclass's choice.
class ButtonClickSound : public Platform::Component {
public:
    ButtonClickSound() { SetReceivesUpdates(false); }

    virtual void PlayAudio() = 0;

    void Awake() override;
    void OnDestroy() override;

protected:
    ManagersSystem::ManagerReference<AudioManager> _audioManager;

private:
    Platform::Ref<Platform::Button> _button;
    Platform::EventToken _clickToken;
};

} // namespace Core::Audio::UI
