#pragma once

#include "core/audio/AudioManager.h"
#include "core/registry/ManagerReference.h"
#include "platform/engine/Component.h"

namespace Core::Audio {

// Starts the main theme (AudioDefaultResources' mainTheme) as a Music loop each time it is enabled. It
// never stops what it started.
class BackgroundPlayer : public Platform::Component {
public:
    BackgroundPlayer() { SetReceivesUpdates(false); }
    void OnEnable() override;

private:
    ManagersSystem::ManagerReference<AudioManager> _audioManager;
};

} // namespace Core::Audio
