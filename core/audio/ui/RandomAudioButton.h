#pragma once

#include "core/audio/AudioManager.h"
#include "core/registry/ManagerReference.h"
#include "platform/audio/AudioClip.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Button.h"

#include <vector>

namespace Core::Audio::UI {

// Click sound of the button on the same object, picked at random from `buttonClips` each time. An
// empty list is silent.
class RandomAudioButton : public Platform::Component {
public:
    RandomAudioButton() { SetReceivesUpdates(false); }

    std::vector<Platform::AudioClip*> buttonClips;

    void PlayAudio();

    void Awake() override;
    void OnDestroy() override;

private:
    ManagersSystem::ManagerReference<AudioManager> _audioManager;
    Platform::Ref<Platform::Button> _button;
    Platform::EventToken _clickToken;
};

} // namespace Core::Audio::UI
