#pragma once

#include "core/audio/AudioManager.h"
#include "core/registry/ManagerReference.h"
#include "platform/audio/AudioClip.h"
#include "platform/engine/Component.h"

namespace Core::Audio {

// Starts a scene's own music: each time it is enabled it plays `backgroundClip` as a Music loop. It
// never stops what it started.
class BackgroundMusicController : public Platform::Component {
public:
    Platform::AudioClip* backgroundClip = nullptr;

    BackgroundMusicController() { SetReceivesUpdates(false); }
    void OnEnable() override;

private:
    ManagersSystem::ManagerReference<AudioManager> _audioManager;
};

} // namespace Core::Audio
