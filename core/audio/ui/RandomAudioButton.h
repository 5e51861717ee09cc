#pragma once

#include "core/audio/ui/ButtonClickSound.h"
#include "platform/audio/AudioClip.h"

#include <vector>

namespace Core::Audio::UI {

// Click sound of the button on the same object, picked at random from `buttonClips` each time. An
// empty list is silent.
class RandomAudioButton : public ButtonClickSound {
public:
    std::vector<Platform::AudioClip*> buttonClips;

    void PlayAudio() override;
};

} // namespace Core::Audio::UI
