#pragma once

#include "core/audio/AudioManager.h"
#include "core/registry/ManagerReference.h"
#include "platform/audio/AudioClip.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Toggle.h"

namespace Core::Audio::UI {

// Switch sounds of the toggle on the same object. The clips are crossed on purpose, for the own clips
// and the defaults alike: switching on plays the "off" clip, switching off plays the "on" clip.
class AudioToggle : public Platform::Component {
public:
    AudioToggle() { SetReceivesUpdates(false); }

    Platform::AudioClip* toggleOnClip = nullptr;  // optional
    Platform::AudioClip* toggleOffClip = nullptr; // optional

    void PlayAudio(bool isOn);

    // Subscribes on the first enable only, so that switching the object off and on again does not
    // double the sound.
    void OnEnable() override;
    void OnDestroy() override;

private:
    ManagersSystem::ManagerReference<AudioManager> _audioManager;
    Platform::Ref<Platform::Toggle> _toggle;
    Platform::EventToken _changeToken;
};

} // namespace Core::Audio::UI
