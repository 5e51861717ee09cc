/*
 * Looks up the shared audio data on each enable and hands its theme to the manager; missing data
 * throws before anything plays.
 */
#include "core/audio/BackgroundPlayer.h"

#include "core/audio/AudioDefaultResources.h"
#include "platform/engine/Exceptions.h"

namespace Core::Audio {

void BackgroundPlayer::OnEnable() {
    AudioDefaultResources* resources = AudioDefaultResources::Instance();
    if (resources == nullptr) {
        throw Platform::NullReferenceException();
    }
    _audioManager->Play(resources->mainTheme, AudioType::Music, true);
}

} // namespace Core::Audio
