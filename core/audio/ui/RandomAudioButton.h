#pragma once

#include "core/audio/AudioManager.h"
#include "core/registry/ManagerReference.h"
#include "platform/audio/AudioClip.h"
#include "platform/ui/ButtonClickListener.h"

#include <vector>

namespace Core::Audio::UI {

// Click sound of the button on the same object, picked at random from `buttonClips` each time. An
// empty list is silent.
class RandomAudioButton : public Platform::ButtonClickListener {
public:
    std::vector<Platform::AudioClip*> buttonClips;

    void PlayAudio();

protected:
    void OnButtonClick() override { PlayAudio(); }

private:
    ManagersSystem::ManagerReference<AudioManager> _audioManager;
};

} // namespace Core::Audio::UI
