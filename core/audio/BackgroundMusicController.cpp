/*
 * Each enable adds another looping Music player to the manager's list.
 */
#include "core/audio/BackgroundMusicController.h"

namespace Core::Audio {

void BackgroundMusicController::OnEnable() {
    _audioManager->Play(backgroundClip, AudioType::Music, true);
}

} // namespace Core::Audio
