#pragma once

#include "core/audio/AudioManager.h"
#include "core/registry/ManagerReference.h"
#include "platform/audio/AudioClip.h"
#include "platform/ui/ButtonClickListener.h"

namespace Core::Audio::UI {

// Click sound of the button on the same object: `buttonClip`, or the shared default button clip.
class AudioButton : public Platform::ButtonClickListener {
public:
    Platform::AudioClip* buttonClip = nullptr; // optional

    void PlayAudio();

protected:
    void OnButtonClick() override { PlayAudio(); }

private:
    ManagersSystem::ManagerReference<AudioManager> _audioManager;
};

} // namespace Core::Audio::UI
