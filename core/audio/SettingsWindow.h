#pragma once

#include "core/audio/AudioManager.h"
#include "core/registry/ManagerReference.h"
#include "core/ui/windows/Window.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Toggle.h"

namespace UI::Windows {

// The settings dialog: one switch for all sound (effects and music together) and one for vibration.
// Opened only through an OpenWindowButton carrying its name.
class SettingsWindow : public Core::UI::Windows::UIWindow {
public:
    static constexpr const char* Name = "SettingsWindow";

    Platform::Ref<Platform::Toggle> soundToggle;
    Platform::Ref<Platform::Toggle> vibroToggle;

    // Mutes (false) or unmutes (true) Sound, then Music.
    void OnSoundChanged(bool value);
    void OnVibroChanged(bool value);

    // Shows the current switches, then listens to the toggles, so showing them changes nothing. The
    // sound switch reads the Music flag, which stands for the pair.
    void Start() override;
    void OnDestroy() override;

private:
    Core::ManagersSystem::ManagerReference<Core::Audio::AudioManager> _audioManager;
    Platform::EventToken _soundToken, _vibroToken;
};

} // namespace UI::Windows
