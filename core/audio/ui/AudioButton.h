#pragma once

#include "core/audio/ui/ButtonClickSound.h"
#include "platform/audio/AudioClip.h"

namespace Core::Audio::UI {

// Click sound of the button on the same object: `buttonClip`, or the shared default button clip.
class AudioButton : public ButtonClickSound {
public:
    Platform::AudioClip* buttonClip = nullptr; // optional

    void PlayAudio() override;
};

} // namespace Core::Audio::UI
