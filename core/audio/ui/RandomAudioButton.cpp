/*
 * Draws one clip per click; an empty list returns before the draw, so Random always has an element
 * to pick.
 */
#include "core/audio/ui/RandomAudioButton.h"

#include "core/utils/ListExtensions.h"

namespace Core::Audio::UI {

void RandomAudioButton::PlayAudio() {
    if (buttonClips.empty()) {
        return;
    }
    _audioManager->Play(Utils::ListExtensions::Random(buttonClips), AudioType::Sound, false);
}

} // namespace Core::Audio::UI
